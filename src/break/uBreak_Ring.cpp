// The progress ring: the plain per-pixel renderer (kept as the reference) and the fast one
// that builds the same bytes from cached row spans plus the two end caps.
#include "break/uBreak_Ring.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "break/uBreak.h"
#include "draw/uPalette.h"
#include "ui/Numeric.h"

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr double kPi = kTwoPi / 2;

// The pixel's angle clockwise from 12 o'clock, in [0, 2pi). Tile coordinates: y grows down.
inline double SweepAngle(double DX, double DY) {
  double A = std::atan2(DX, -DY);
  if (A < 0) A += kTwoPi;
  return A;
}

// What one band pixel receives: the arc colour and the two coverages (glow first, then
// the stroke), or nothing when both are negligible.
struct TRingShade {
  bool Draw = false;
  int Red = 0, Green = 0, Blue = 0;
  double GlowAlpha = 0, StrokeAlpha = 0;
};

// The arc's colour at a share Pos of the full turn: teal at 12 o'clock toward sky blue.
inline void SetArcColour(TRingShade& s, double Pos) {
  s.Red = static_cast<int>(ui::RoundHalfEven(94 - 38 * Pos));
  s.Green = static_cast<int>(ui::RoundHalfEven(234 - 45 * Pos));
  s.Blue = static_cast<int>(ui::RoundHalfEven(212 + 36 * Pos));
}

// The stroke and glow coverages at a distance Dist from the stroke's centre line; false
// when neither shows.
inline bool SetCoverage(TRingShade& s, double Dist, double Half, double G) {
  const double E = std::clamp(Half - Dist + 0.5, 0.0, 1.0);
  const double F = std::max(Dist - Half, 0.0);
  const double K = std::clamp(1 - F / G, 0.0, 1.0);
  const double Glow = K * K * 0.28;
  s.Draw = E > 0 || Glow > 0.002;
  s.GlowAlpha = (1 - E) * Glow;
  s.StrokeAlpha = E;
  return s.Draw;
}

inline TRingShade ShadeFor(double Dist, double Pos, double Half, double G) {
  TRingShade s;
  if (SetCoverage(s, Dist, Half, G)) SetArcColour(s, Pos);
  return s;
}

// Outside the sweep the nearer end cap decides; a tie goes to the free end.
inline void CapDistance(double DX, double DY, double R, double p1x, double p1y, double theta,
                        double& Dist, double& Pos) {
  const double D0 = std::sqrt(DX * DX + (DY + R) * (DY + R));
  const double D1 = std::sqrt((DX - p1x) * (DX - p1x) + (DY - p1y) * (DY - p1y));
  if (D1 > D0) {
    Dist = D0;
    Pos = 0;
  } else {
    Dist = D1;
    Pos = theta / kTwoPi;
  }
}

// The surface's blending rule, on one BGRX pixel in place.
inline uint8_t BlendChannel(uint8_t old, int target, double a) {
  return static_cast<uint8_t>(ui::RoundHalfEven(old + (target - old) * a));
}
inline void BlendInto(uint8_t* p, const TRingShade& s, double a) {
  if (!(a > 0)) return;
  if (a >= 1) {
    p[0] = static_cast<uint8_t>(s.Blue);
    p[1] = static_cast<uint8_t>(s.Green);
    p[2] = static_cast<uint8_t>(s.Red);
    return;
  }
  p[0] = BlendChannel(p[0], s.Blue, a);
  p[1] = BlendChannel(p[1], s.Green, a);
  p[2] = BlendChannel(p[2], s.Red, a);
}
inline void ApplyShade(uint8_t* p, const TRingShade& s) {
  if (!s.Draw) return;
  BlendInto(p, s, s.GlowAlpha);
  BlendInto(p, s, s.StrokeAlpha);
}

struct TBand {
  double Half, Inner2, Outer2;
};
inline TBand BandOf(double R, double T, double G) {
  const double Half = T * 0.5;
  const double Inner = std::max(R - Half - G - 1, 0.0);
  const double Outer = R + Half + G + 1;
  return {Half, Inner * Inner, Outer * Outer};
}

// Past this distance from the line of the sweep's end ray the cheap side test cannot
// disagree with the atan2 comparison: the pixel's angle is then at least 1e-6 / radius
// away from the sweep angle, far beyond the few ulps either computation can be off.
constexpr double kSideMargin = 1e-6;

}  // namespace

void RenderRingReference(const TAAImage& Base, TAAImage& Out, double R, double T, double G,
                         int S, double Fraction) {
  Out.CopyFrom(Base);
  if (!(Fraction > 0)) return;
  const TBand band = BandOf(R, T, G);
  const double Half = band.Half;
  const double theta = Fraction * kTwoPi;
  const double p1x = R * std::sin(theta), p1y = -R * std::cos(theta);
  for (int i = 0; i < 2 * S; ++i) {
    for (int j = 0; j < 2 * S; ++j) {
      const double DX = j + 0.5 - S, DY = i + 0.5 - S;
      const double Q = DX * DX + DY * DY;
      if (Q < band.Inner2 || Q > band.Outer2) continue;
      const double A = SweepAngle(DX, DY);
      double Dist, Pos;
      if (A <= theta) {
        Dist = std::fabs(std::sqrt(Q) - R);
        Pos = A / kTwoPi;
      } else {
        CapDistance(DX, DY, R, p1x, p1y, theta, Dist, Pos);
      }
      const TRingShade s = ShadeFor(Dist, Pos, Half, G);
      if (!s.Draw) continue;
      const TColor c = ui::RGBToColor(s.Red, s.Green, s.Blue);
      Out.BlendPixel(j, i, c, s.GlowAlpha);
      Out.BlendPixel(j, i, c, s.StrokeAlpha);
    }
  }
}

void TRingRenderer::Prepare(const TAAImage& Base, double R, double T, double G, int S) {
  const TBand band = BandOf(R, T, G);
  r_ = R;
  half_ = band.Half;
  g_ = G;
  inner2_ = band.Inner2;
  outer2_ = band.Outer2;
  s_ = S;
  // From 0.92 G beyond the stroke's edge the glow is below 0.0018 (K <= 0.08), under the
  // 0.002 that is ever drawn; one pixel more covers the rounding of the reach's bounds.
  reach_ = half_ + 0.92 * g_ + 1;
  const int side = 2 * S;
  swept_.reset();
  cap0_.reset();
  bandCols_.assign(static_cast<size_t>(side) * 2, TSpan{});
  spans_.assign(static_cast<size_t>(side) * 2, TSpan{});
  next_.assign(static_cast<size_t>(side) * 2, TSpan{});
  last_ = nullptr;
  if (Base.Width() != side || Base.Height() != side || side <= 0) return;

  swept_ = std::make_unique<TAAImage>(side, side);
  swept_->CopyFrom(Base);
  uint8_t* px = swept_->Pixels();
  for (int i = 0; i < side; ++i) {
    TSpan& left = bandCols_[static_cast<size_t>(i) * 2];
    TSpan& right = bandCols_[static_cast<size_t>(i) * 2 + 1];
    left = {S, S};
    right = {side, side};
    for (int j = 0; j < side; ++j) {
      const double DX = j + 0.5 - S, DY = i + 0.5 - S;
      const double Q = DX * DX + DY * DY;
      if (Q < inner2_ || Q > outer2_) continue;
      TSpan& cols = j < S ? left : right;
      if (cols.Lo == cols.Hi) cols.Lo = j;
      cols.Hi = j + 1;
      const double A = SweepAngle(DX, DY);
      ApplyShade(px + (static_cast<size_t>(i) * side + j) * 4,
                 ShadeFor(std::fabs(std::sqrt(Q) - R), A / kTwoPi, half_, g_));
    }
  }

  // The fixed end cap at 12 o'clock, shaded as the nearer cap, over its bounding box.
  cap0Box_ = CapBox(0, -R);
  cap0_ = std::make_unique<TAAImage>(std::max(cap0Box_.Width(), 1), std::max(cap0Box_.Height(), 1));
  const uint8_t* base = Base.Pixels();
  uint8_t* cap = cap0_->Pixels();
  for (int i = cap0Box_.Top; i < cap0Box_.Bottom; ++i) {
    for (int j = cap0Box_.Left; j < cap0Box_.Right; ++j) {
      uint8_t* to = cap + (static_cast<size_t>(i - cap0Box_.Top) * cap0_->Width() + (j - cap0Box_.Left)) * 4;
      std::memcpy(to, base + (static_cast<size_t>(i) * side + j) * 4, 4);
      const double DX = j + 0.5 - S, DY = i + 0.5 - S;
      const double Q = DX * DX + DY * DY;
      if (Q < inner2_ || Q > outer2_) continue;
      ApplyShade(to, ShadeFor(std::sqrt(DX * DX + (DY + R) * (DY + R)), 0, half_, g_));
    }
  }
}

ui::TRect TRingRenderer::CapBox(double capX, double capY) const {
  const double side = 2.0 * s_;
  auto lo = [&](double c) { return std::clamp(std::ceil(c - reach_ + s_ - 0.5), 0.0, side); };
  auto hi = [&](double c) { return std::clamp(std::floor(c + reach_ + s_ - 0.5) + 1, 0.0, side); };
  return {static_cast<int>(lo(capX)), static_cast<int>(lo(capY)), static_cast<int>(hi(capX)),
          static_cast<int>(hi(capY))};
}

void TRingRenderer::SplitHalfRow(int row, int first, int last, double theta, double cosT,
                                 double sinT, TSpan& span) const {
  const bool rightHalf = first >= s_;
  // Right of 12 o'clock every angle is below pi, left of it above pi.
  if (theta >= kTwoPi || (rightHalf && theta >= kPi)) {
    span = {first, last};
    return;
  }
  if (!rightHalf && theta <= kPi) {
    span = {first, first};
    return;
  }
  // Here the pixel's angle and theta lie in the same half turn, so the pixel is inside
  // exactly when its cross product with the end ray, |P| sin(angle - theta), is below 0.
  const double DY = row + 0.5 - s_;
  auto inside = [&](int j) {
    const double DX = j + 0.5 - s_;
    const double c = DX * cosT + DY * sinT;
    if (c < -kSideMargin) return true;
    if (c > kSideMargin) return false;
    return SweepAngle(DX, DY) <= theta;
  };
  const bool atFirst = inside(first);
  if (atFirst == inside(last - 1)) {
    span = atFirst ? TSpan{first, last} : TSpan{first, first};
    return;
  }
  // The side test is linear along the row, so the change is where the ray crosses it.
  double jc = -DY * sinT / cosT + s_ - 0.5;
  if (!(jc >= first + 1)) jc = first + 1;
  if (jc > last - 1) jc = last - 1;
  int k = static_cast<int>(std::ceil(jc));
  while (k > first + 1 && inside(k - 1) != atFirst) --k;
  while (k < last - 1 && inside(k) == atFirst) ++k;
  span = atFirst ? TSpan{first, k} : TSpan{k, last};
}

// RoundHalfEven for a channel value in [0, 256), without a call or a branch: once 2^52 is
// added no fraction bits remain, and the addition itself rounds to nearest, halves to even.
inline int RoundChannel(double v) {
  constexpr double kShift = 4503599627370496.0;  // 2^52
  return static_cast<int>((v + kShift) - kShift);
}

// One cap pixel from its background bytes. A blend with coverage 0 keeps the channel and
// one with coverage 1 gives the colour exactly, so both blends run as plain arithmetic.
inline void ShadeCapPixel(uint8_t* out, const uint8_t* base, double Dist, const int* bgr,
                          double Half, double G) {
  const double E = std::clamp(Half - Dist + 0.5, 0.0, 1.0);
  const double F = std::max(Dist - Half, 0.0);
  const double K = std::clamp(1 - F / G, 0.0, 1.0);
  const double Glow = K * K * 0.28;
  std::memcpy(out, base, 4);
  if (!(E > 0 || Glow > 0.002)) return;
  const double glowAlpha = (1 - E) * Glow;
  if (E > 0) {
    for (int c = 0; c < 3; ++c) {
      const int mid = RoundChannel(base[c] + (bgr[c] - base[c]) * glowAlpha);
      out[c] = static_cast<uint8_t>(RoundChannel(mid + (bgr[c] - mid) * E));
    }
  } else {
    for (int c = 0; c < 3; ++c)
      out[c] = static_cast<uint8_t>(RoundChannel(base[c] + (bgr[c] - base[c]) * glowAlpha));
  }
}

// A squared distance this much larger than another keeps its square root larger too.
constexpr double kClearlyFarther = 1 + 1e-9;

void TRingRenderer::ShadeCapAt(const TAAImage& Base, TAAImage& Out, int i, int j,
                               const TCapFrame& f) const {
  const int side = 2 * s_;
  const double DX = j + 0.5 - s_, DY = i + 0.5 - s_;
  const size_t at = (static_cast<size_t>(i) * side + j) * 4;
  const double d0 = DX * DX + (DY + r_) * (DY + r_);
  const double d1 = (DX - f.P1x) * (DX - f.P1x) + (DY - f.P1y) * (DY - f.P1y);
  bool first;
  if (d1 > d0 * kClearlyFarther) first = true;
  else if (d0 > d1 * kClearlyFarther) first = false;
  else first = std::sqrt(d1) > std::sqrt(d0);
  if (first) {
    // The 12 o'clock cap is the nearer, so this pixel lies within its reach and its box.
    if (j >= cap0Box_.Left && j < cap0Box_.Right && i >= cap0Box_.Top && i < cap0Box_.Bottom) {
      std::memcpy(Out.Pixels() + at,
                  cap0_->Pixels() + (static_cast<size_t>(i - cap0Box_.Top) * cap0_->Width() +
                                     (j - cap0Box_.Left)) * 4,
                  4);
    } else {
      ShadeCapPixel(Out.Pixels() + at, Base.Pixels() + at, std::sqrt(d0), f.Bgr0, half_, g_);
    }
    return;
  }
  ShadeCapPixel(Out.Pixels() + at, Base.Pixels() + at, std::sqrt(d1), f.Bgr1, half_, g_);
}

void TRingRenderer::ShadeFreeCapAt(const TAAImage& Base, TAAImage& Out, int i, int j,
                                   const TCapFrame& f) const {
  const double DX = j + 0.5 - s_, DY = i + 0.5 - s_;
  const double Q = DX * DX + DY * DY;
  if (Q < inner2_ || Q > outer2_) return;
  const double d0 = DX * DX + (DY + r_) * (DY + r_);
  const double d1 = (DX - f.P1x) * (DX - f.P1x) + (DY - f.P1y) * (DY - f.P1y);
  if (d1 > d0 * kClearlyFarther) return;  // the fixed cap's cached pixel is already there
  ShadeCapAt(Base, Out, i, j, f);
}

template <class Fn>
void TRingRenderer::ForOutsideSegments(const ui::TRect& box, Fn fn) const {
  const int side = 2 * s_;
  for (int i = std::max(box.Top, 0); i < std::min(box.Bottom, side); ++i) {
    for (int h = 0; h < 2; ++h) {
      const TSpan& in = spans_[static_cast<size_t>(i) * 2 + h];
      const int first = h == 0 ? 0 : s_, last = h == 0 ? s_ : side;
      auto piece = [&](int from, int to) {
        from = std::max(from, box.Left);
        to = std::min(to, box.Right);
        if (to > from) fn(i, from, to);
      };
      if (in.Lo >= in.Hi) {
        piece(first, last);
      } else {
        piece(first, in.Lo);
        piece(in.Hi, last);
      }
    }
  }
}

void TRingRenderer::DrawCaps(const TAAImage& Base, TAAImage& Out, const TCapFrame& f) const {
  // Every pixel around 12 o'clock first as if that cap were the nearer (the cached cap);
  // the free end's cap then overwrites the pixels that are nearer to it. A pixel nearer to
  // the fixed cap but within the free cap's reach lies within the fixed cap's box too.
  const int side = 2 * s_;
  const int cw = cap0_->Width();
  ForOutsideSegments(cap0Box_, [&](int i, int from, int to) {
    std::memcpy(Out.Pixels() + (static_cast<size_t>(i) * side + from) * 4,
                cap0_->Pixels() + (static_cast<size_t>(i - cap0Box_.Top) * cw + (from - cap0Box_.Left)) * 4,
                static_cast<size_t>(to - from) * 4);
  });
  DrawFreeCap(Base, Out, f);
}

#if defined(__SSE2__)
// Two neighbouring pixels of one row that are clearly nearer the free end, in the band
// and outside the sweep: the scalar arithmetic of ShadeCapPixel lane by lane (the packed
// operations round exactly as the scalar ones do).
inline void ShadeFreeCapPair(uint8_t* out, const uint8_t* base, __m128d d1, const int* bgr,
                             double Half, double G) {
  const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd(1.0);
  const __m128d D = _mm_sqrt_pd(d1);
  const __m128d E = _mm_min_pd(_mm_max_pd(_mm_add_pd(_mm_sub_pd(_mm_set1_pd(Half), D), _mm_set1_pd(0.5)), zero), one);
  const __m128d F = _mm_max_pd(_mm_sub_pd(D, _mm_set1_pd(Half)), zero);
  const __m128d K = _mm_min_pd(_mm_max_pd(_mm_sub_pd(one, _mm_div_pd(F, _mm_set1_pd(G))), zero), one);
  const __m128d Glow = _mm_mul_pd(_mm_mul_pd(K, K), _mm_set1_pd(0.28));
  const __m128d draw = _mm_or_pd(_mm_cmpgt_pd(E, zero), _mm_cmpgt_pd(Glow, _mm_set1_pd(0.002)));
  const __m128d glowAlpha = _mm_and_pd(draw, _mm_mul_pd(_mm_sub_pd(one, E), Glow));
  const __m128d shift = _mm_set1_pd(4503599627370496.0);  // 2^52: see RoundChannel
  std::memcpy(out, base, 8);
  for (int c = 0; c < 3; ++c) {
    const __m128d col = _mm_set1_pd(bgr[c]);
    const __m128d old = _mm_set_pd(base[4 + c], base[c]);
    __m128d mid = _mm_add_pd(old, _mm_mul_pd(_mm_sub_pd(col, old), glowAlpha));
    mid = _mm_sub_pd(_mm_add_pd(mid, shift), shift);
    __m128d v = _mm_add_pd(mid, _mm_mul_pd(_mm_sub_pd(col, mid), E));
    v = _mm_sub_pd(_mm_add_pd(v, shift), shift);
    const __m128i n = _mm_cvttpd_epi32(v);
    out[c] = static_cast<uint8_t>(_mm_cvtsi128_si32(n));
    out[4 + c] = static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(n, 4)));
  }
}
#endif

void TRingRenderer::DrawFreeCap(const TAAImage& Base, TAAImage& Out, const TCapFrame& f) const {
  const int side = 2 * s_;
  const ui::TRect box = CapBox(f.P1x, f.P1y);
  for (int i = box.Top; i < box.Bottom; ++i) {
    const double DY = i + 0.5 - s_;
    const double dy = DY - f.P1y;
    const double w2 = reach_ * reach_ - dy * dy;
    if (w2 < 0) continue;
    const double w = std::sqrt(w2);
    const int colFirst = static_cast<int>(std::max(std::ceil(f.P1x - w + s_ - 0.5), 0.0));
    const int colEnd = static_cast<int>(std::min(std::floor(f.P1x + w + s_ - 0.5), side - 1.0)) + 1;
    for (int h = 0; h < 2; ++h) {
      const TSpan& in = spans_[static_cast<size_t>(i) * 2 + h];
      const int first = std::max(h == 0 ? 0 : s_, colFirst), last = std::min(h == 0 ? s_ : side, colEnd);
      // The row's outside pieces within the disc: before and after the inside span.
      const int pieces[2][2] = {{first, in.Lo < in.Hi ? std::min(last, in.Lo) : last},
                                {in.Lo < in.Hi ? std::max(first, in.Hi) : last, last}};
      for (const auto& piece : pieces) {
        int j = piece[0];
#if defined(__SSE2__)
        const double dyP1 = DY - f.P1y, dyP0 = DY + r_;
        for (; j + 1 < piece[1]; j += 2) {
          const __m128d DX = _mm_set_pd(j + 1 + 0.5 - s_, j + 0.5 - s_);
          const __m128d Q = _mm_add_pd(_mm_mul_pd(DX, DX), _mm_set1_pd(DY * DY));
          const __m128d dx1 = _mm_sub_pd(DX, _mm_set1_pd(f.P1x));
          const __m128d d1 = _mm_add_pd(_mm_mul_pd(dx1, dx1), _mm_set1_pd(dyP1 * dyP1));
          const __m128d d0 = _mm_add_pd(_mm_mul_pd(DX, DX), _mm_set1_pd(dyP0 * dyP0));
          const __m128d band =
              _mm_and_pd(_mm_cmpge_pd(Q, _mm_set1_pd(inner2_)), _mm_cmple_pd(Q, _mm_set1_pd(outer2_)));
          const __m128d farther = _mm_set1_pd(kClearlyFarther);
          const __m128d ok = _mm_and_pd(band, _mm_cmpgt_pd(d0, _mm_mul_pd(d1, farther)));
          // Both clearly nearer the fixed cap: its cached pixels are already in place.
          if (_mm_movemask_pd(_mm_and_pd(band, _mm_cmpgt_pd(d1, _mm_mul_pd(d0, farther)))) == 3) continue;
          if (_mm_movemask_pd(ok) != 3) {
            // A pixel off the band or not clearly nearer the free end: one at a time.
            for (int k = j; k < j + 2; ++k) ShadeFreeCapAt(Base, Out, i, k, f);
            continue;
          }
          const size_t at = (static_cast<size_t>(i) * side + j) * 4;
          ShadeFreeCapPair(Out.Pixels() + at, Base.Pixels() + at, d1, f.Bgr1, half_, g_);
        }
#endif
        for (; j < piece[1]; ++j) ShadeFreeCapAt(Base, Out, i, j, f);
      }
    }
  }
}

void TRingRenderer::ComputeSpans(double Fraction, std::vector<TSpan>& spans) const {
  const int side = 2 * s_;
  const double theta = Fraction * kTwoPi;
  const double cosT = std::cos(theta), sinT = std::sin(theta);
  for (int i = 0; i < side; ++i) {
    for (int h = 0; h < 2; ++h) {
      const size_t at = static_cast<size_t>(i) * 2 + h;
      TSpan& in = spans[at];
      if (!(Fraction > 0) || bandCols_[at].Lo == bandCols_[at].Hi) {
        in = {0, 0};  // nothing inside, or no band pixel on this half-row to take
        continue;
      }
      SplitHalfRow(i, h == 0 ? 0 : s_, h == 0 ? s_ : side, theta, cosT, sinT, in);
    }
  }
}

TRingRenderer::TCapFrame TRingRenderer::CapFrame(double Fraction) const {
  TCapFrame f;
  const double theta = Fraction * kTwoPi;
  f.Theta = theta;
  f.P1x = r_ * std::sin(theta);
  f.P1y = -r_ * std::cos(theta);
  // Caps show where something lies outside the sweep: from just above 0 to just below 1.
  f.Present = Fraction > 0 && theta < kTwoPi;
  TRingShade c0, c1;
  SetArcColour(c0, 0);
  SetArcColour(c1, theta / kTwoPi);
  const int b0[3] = {c0.Blue, c0.Green, c0.Red}, b1[3] = {c1.Blue, c1.Green, c1.Red};
  std::copy(b0, b0 + 3, f.Bgr0);
  std::copy(b1, b1 + 3, f.Bgr1);
  return f;
}

// Copies byte ranges of the output from one of two sources, joining a range that starts
// where the previous one of the same source ended (rows are contiguous).
class TSpanCopier {
 public:
  TSpanCopier(uint8_t* out, const uint8_t* a, const uint8_t* b) : out_(out), src_{a, b} {}
  ~TSpanCopier() { Flush(); }
  void Add(int source, size_t from, size_t to) {
    if (to <= from) return;
    if (source == source_ && from == end_) {
      end_ = to;
      return;
    }
    Flush();
    source_ = source;
    start_ = from;
    end_ = to;
  }

 private:
  void Flush() {
    if (end_ > start_) std::memcpy(out_ + start_, src_[source_] + start_, end_ - start_);
    start_ = end_ = 0;
  }
  uint8_t* out_;
  const uint8_t* src_[2];
  int source_ = 0;
  size_t start_ = 0, end_ = 0;
};

bool TRingRenderer::Fits(const TAAImage& Base, const TAAImage& Out) const {
  const int side = 2 * s_;
  return swept_ && Base.Width() == side && Base.Height() == side && Out.Width() == side &&
         Out.Height() == side;
}

void TRingRenderer::Render(const TAAImage& Base, TAAImage& Out, double Fraction) {
  last_ = nullptr;
  if (!Fits(Base, Out)) {
    RenderRingReference(Base, Out, r_, half_ * 2, g_, s_, Fraction);
    return;
  }
  ComputeSpans(Fraction, spans_);
  const int side = 2 * s_;
  {
    // Each row: the band pixels inside the sweep from the swept ring, the rest from the
    // background; pixels off the band are equal in both and join either neighbour.
    enum { kBase = 0, kSwept = 1 };
    TSpanCopier copy(Out.Pixels(), Base.Pixels(), swept_->Pixels());
    int source = kBase;
    for (int i = 0; i < side; ++i) {
      const size_t row = static_cast<size_t>(i) * side;
      size_t done = row;  // first pixel of the row not yet given to a copy
      for (int h = 0; h < 2; ++h) {
        const size_t at = static_cast<size_t>(i) * 2 + h;
        const TSpan& band = bandCols_[at];
        const TSpan& in = spans_[at];
        if (band.Lo == band.Hi) continue;
        const int lo = std::clamp(in.Lo, band.Lo, band.Hi), hi = std::clamp(in.Hi, band.Lo, band.Hi);
        // The band's pieces of this half, left to right: outside, inside, outside.
        const int cuts[4] = {band.Lo, lo, hi, band.Hi};
        for (int p = 0; p < 3; ++p) {
          if (cuts[p + 1] <= cuts[p]) continue;
          const int src = p == 1 ? kSwept : kBase;
          if (src != source) {
            copy.Add(source, done * 4, (row + cuts[p]) * 4);
            done = row + cuts[p];
            source = src;
          }
        }
      }
      copy.Add(source, done * 4, (row + side) * 4);
    }
  }
  const TCapFrame f = CapFrame(Fraction);
  if (f.Present) DrawCaps(Base, Out, f);
  last_ = &Out;
  lastCaps_ = f;
}

void TRingRenderer::RenderNext(const TAAImage& Base, TAAImage& Out, double Fraction) {
  if (last_ != &Out || !Fits(Base, Out)) {
    Render(Base, Out, Fraction);
    return;
  }
  const int side = 2 * s_;
  ComputeSpans(Fraction, next_);
  uint8_t* out = Out.Pixels();
  const uint8_t* base = Base.Pixels();
  const uint8_t* swept = swept_->Pixels();
  auto copyRow = [&](const uint8_t* from, int i, int lo, int hi) {
    if (hi <= lo) return;
    const size_t at = (static_cast<size_t>(i) * side + lo) * 4;
    std::memcpy(out + at, from + at, static_cast<size_t>(hi - lo) * 4);
  };
  // Only the band pixels that changed sides of the sweep's end change source.
  for (int i = 0; i < side; ++i) {
    for (int h = 0; h < 2; ++h) {
      const size_t at = static_cast<size_t>(i) * 2 + h;
      const TSpan& band = bandCols_[at];
      if (band.Lo == band.Hi) continue;
      const TSpan& was = spans_[at];
      const TSpan& now = next_[at];
      const int wLo = std::clamp(was.Lo, band.Lo, band.Hi), wHi = std::clamp(was.Hi, band.Lo, band.Hi);
      const int nLo = std::clamp(now.Lo, band.Lo, band.Hi), nHi = std::clamp(now.Hi, band.Lo, band.Hi);
      if (wLo == nLo && wHi == nHi) continue;
      if (wHi <= wLo) {
        copyRow(swept, i, nLo, nHi);
      } else if (nHi <= nLo) {
        copyRow(base, i, wLo, wHi);
      } else {
        // Both intervals non-empty: what left the sweep to the background, what entered
        // it from the swept ring.
        copyRow(base, i, wLo, std::min(wHi, nLo));
        copyRow(base, i, std::max(wLo, nHi), wHi);
        copyRow(swept, i, nLo, std::min(nHi, wLo));
        copyRow(swept, i, std::max(nLo, wHi), nHi);
      }
    }
  }
  spans_.swap(next_);
  // The last frame's caps go back to the background where they now lie outside the sweep
  // (the fixed cap's box is rewritten whole whenever this frame has caps).
  const TCapFrame f = CapFrame(Fraction);
  if (lastCaps_.Present) {
    auto reset = [&](int i, int from, int to) { copyRow(base, i, from, to); };
    if (!f.Present) ForOutsideSegments(cap0Box_, reset);
    ForOutsideSegments(CapBox(lastCaps_.P1x, lastCaps_.P1y), reset);
  }
  if (f.Present) DrawCaps(Base, Out, f);
  lastCaps_ = f;
}

void FillRingBase(TAAImage& Base, double R, double T, int S, int Top, int H) {
  const TColor top = palette::kBreakBackdrop.From, bottom = palette::kBreakBackdrop.To;
  const TColor glow = palette::kTealPale, track = palette::kWhite;
  const int side = Base.Width();
  uint8_t* px = Base.Pixels();
  for (int o = 0; o < Base.Height(); ++o) {
    // The backdrop's own colour of this client row, so the tile joins it without an edge;
    // rows beyond the window take the nearer end colour.
    const TColor c = GradientColor(top, bottom, std::clamp(Top + o, 0, std::max(H - 1, 0)), H);
    uint8_t* row = px + static_cast<size_t>(o) * side * 4;
    for (int j = 0; j < side; ++j) {
      row[j * 4 + 0] = static_cast<uint8_t>(ui::BlueOf(c));
      row[j * 4 + 1] = static_cast<uint8_t>(ui::GreenOf(c));
      row[j * 4 + 2] = static_cast<uint8_t>(ui::RedOf(c));
      row[j * 4 + 3] = 255;
    }
    for (int j = 0; j < side; ++j) {
      const double DX = j + 0.5 - S, DY = o + 0.5 - S;
      const double D = std::sqrt(DX * DX + DY * DY);
      const double K = std::clamp(1 - D / S, 0.0, 1.0);
      Base.BlendPixel(j, o, glow, K * K * 0.06);
      Base.BlendPixel(j, o, track, std::clamp(T * 0.5 - std::fabs(D - R) + 0.5, 0.0, 1.0) * 0.08);
    }
  }
}
