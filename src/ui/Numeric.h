// The one rounding rule of the program (nearest, halves to the even neighbour) and the
// integer helpers built on it. std::round rounds halves away from zero and is never used.
#pragma once
#include <cmath>
#include <cstdint>

namespace ui {

// Nearest integer, exact halves to the even neighbour: 812.5 -> 812, 127.5 -> 128, -2.5 -> -2.
inline double RoundHalfEvenF(double X) {
  double f = std::floor(X);
  double d = X - f;
  if (d > 0.5) return f + 1.0;
  if (d < 0.5) return f;
  return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}
inline int64_t RoundHalfEven(double X) { return static_cast<int64_t>(RoundHalfEvenF(X)); }

// A * B / C with a 64-bit product, rounded half away from zero (the rule of Windows' MulDiv).
inline int64_t MulDivRound(int64_t A, int64_t B, int64_t C) {
  if (C == 0) return 0;
  int64_t p = A * B;
  bool neg = (p < 0) != (C < 0);
  int64_t ap = p < 0 ? -p : p, ac = C < 0 ? -C : C;
  int64_t q = (ap * 2 + ac) / (ac * 2);
  return neg ? -q : q;
}

}  // namespace ui
