// The progress ring: the plain per-pixel renderer (kept as the reference) and the fast one
// that builds the same bytes from cached row spans plus the two end caps.
#include "break/uBreak_Ring.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "break/uBreak.h"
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
  reach_ = half_ + g_ + 1;  // beyond Half + G from a cap neither stroke nor glow remains
  const int side = 2 * S;
  swept_.reset();
  cap0_.reset();
  bandCols_.assign(static_cast<size_t>(side) * 2, TSpan{});
  spans_.assign(static_cast<size_t>(side) * 2, TSpan{});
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

// One cap pixel from its background bytes, written without branches on the coverages: a
// blend with coverage 0 keeps the channel and one with coverage 1 gives the colour exactly,
// the surface's rule in both cases.
// RoundHalfEven for a channel value in [0, 256), without a call or a branch: once 2^52 is
// added no fraction bits remain, and the addition itself rounds to nearest, halves to even.
inline int RoundChannel(double v) {
  constexpr double kShift = 4503599627370496.0;  // 2^52
  return static_cast<int>((v + kShift) - kShift);
}

inline void ShadeCapPixel(uint8_t* out, const uint8_t* base, double Dist, const int* bgr,
                          double Half, double G) {
  const double E = std::clamp(Half - Dist + 0.5, 0.0, 1.0);
  const double F = std::max(Dist - Half, 0.0);
  const double K = std::clamp(1 - F / G, 0.0, 1.0);
  const double Glow = K * K * 0.28;
  const bool draw = E > 0 || Glow > 0.002;
  const double glowAlpha = draw ? (1 - E) * Glow : 0.0;
  for (int c = 0; c < 3; ++c) {
    const int old = base[c];
    const int mid = RoundChannel(old + (bgr[c] - old) * glowAlpha);
    out[c] = static_cast<uint8_t>(RoundChannel(mid + (bgr[c] - mid) * E));
  }
  out[3] = base[3];
}

void TRingRenderer::DrawCap(const TAAImage& Base, TAAImage& Out, double capX, double capY,
                            double theta, double p1x, double p1y, bool alone) const {
  const int side = 2 * s_;
  const ui::TRect box = CapBox(capX, capY);
  const uint8_t* base = Base.Pixels();
  uint8_t* out = Out.Pixels();
  TRingShade c0, c1;
  SetArcColour(c0, 0);
  SetArcColour(c1, theta / kTwoPi);
  const int bgr0[3] = {c0.Blue, c0.Green, c0.Red};
  const int bgr1[3] = {c1.Blue, c1.Green, c1.Red};
  for (int i = box.Top; i < box.Bottom; ++i) {
    const double DY = i + 0.5 - s_;
    const double dy = DY - capY;
    const double w2 = reach_ * reach_ - dy * dy;
    if (w2 < 0) continue;
    const double w = std::sqrt(w2);
    const int colFirst = static_cast<int>(std::max(std::ceil(capX - w + s_ - 0.5), 0.0));
    const int colLast = static_cast<int>(std::min(std::floor(capX + w + s_ - 0.5), side - 1.0));
    const TSpan& left = spans_[static_cast<size_t>(i) * 2];
    const TSpan& right = spans_[static_cast<size_t>(i) * 2 + 1];
    for (int j = colFirst; j <= colLast; ++j) {
      const TSpan& in = j < s_ ? left : right;
      if (j >= in.Lo && j < in.Hi) continue;  // inside the sweep: the swept ring holds it
      const double DX = j + 0.5 - s_;
      const double Q = DX * DX + DY * DY;
      if (Q < inner2_ || Q > outer2_) continue;
      const size_t at = (static_cast<size_t>(i) * side + j) * 4;
      // From the background each time, so a pixel in reach of both caps comes out the same.
      const double D1 = std::sqrt((DX - p1x) * (DX - p1x) + (DY - p1y) * (DY - p1y));
      if (alone) {
        // Far from the other cap only this one can be the nearer.
        ShadeCapPixel(out + at, base + at, D1, bgr1, half_, g_);
        continue;
      }
      const double D0 = std::sqrt(DX * DX + (DY + r_) * (DY + r_));
      const bool first = D1 > D0;
      ShadeCapPixel(out + at, base + at, first ? D0 : D1, first ? bgr0 : bgr1, half_, g_);
    }
  }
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

void TRingRenderer::Render(const TAAImage& Base, TAAImage& Out, double Fraction) {
  const int side = 2 * s_;
  if (!swept_ || Base.Width() != side || Base.Height() != side || Out.Width() != side ||
      Out.Height() != side) {
    RenderRingReference(Base, Out, r_, half_ * 2, g_, s_, Fraction);
    return;
  }
  if (!(Fraction > 0)) {
    Out.CopyFrom(Base);
    return;
  }
  const double theta = Fraction * kTwoPi;
  const double cosT = std::cos(theta), sinT = std::sin(theta);
  {
    // Each row: the band pixels inside the sweep from the swept ring, those outside from
    // the background; pixels off the band are equal in both and join either neighbour.
    enum { kBase = 0, kSwept = 1 };
    TSpanCopier copy(Out.Pixels(), Base.Pixels(), swept_->Pixels());
    int source = kSwept;
    for (int i = 0; i < side; ++i) {
      const size_t row = static_cast<size_t>(i) * side;
      size_t done = row;  // first byte-pixel of the row not yet given a source
      for (int h = 0; h < 2; ++h) {
        const size_t at = static_cast<size_t>(i) * 2 + h;
        const TSpan& band = bandCols_[at];
        TSpan& in = spans_[at];
        if (band.Lo == band.Hi) {
          in = {0, 0};  // no band pixel on this half-row: nothing to take from the swept ring
          continue;
        }
        SplitHalfRow(i, h == 0 ? 0 : s_, h == 0 ? s_ : side, theta, cosT, sinT, in);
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
  if (theta >= kTwoPi) return;  // a closed ring has no caps
  const double p1x = r_ * std::sin(theta), p1y = -r_ * std::cos(theta);
  const double apart = std::sqrt(p1x * p1x + (p1y + r_) * (p1y + r_));
  const bool far = apart > 2 * reach_ + 2;
  if (far) {
    // The cap at 12 o'clock is the nearer one all around it: copy its cached pixels,
    // where they lie outside the sweep.
    const int cw = cap0_->Width();
    auto copyCached = [&](int i, int from, int to) {
      from = std::max(from, cap0Box_.Left);
      to = std::min(to, cap0Box_.Right);
      if (to <= from) return;
      std::memcpy(Out.Pixels() + (static_cast<size_t>(i) * side + from) * 4,
                  cap0_->Pixels() + (static_cast<size_t>(i - cap0Box_.Top) * cw + (from - cap0Box_.Left)) * 4,
                  static_cast<size_t>(to - from) * 4);
    };
    for (int i = cap0Box_.Top; i < cap0Box_.Bottom; ++i) {
      for (int h = 0; h < 2; ++h) {
        const TSpan& in = spans_[static_cast<size_t>(i) * 2 + h];
        const int first = h == 0 ? 0 : s_, last = h == 0 ? s_ : side;
        if (in.Lo >= in.Hi) {
          copyCached(i, first, last);
        } else {
          copyCached(i, first, in.Lo);
          copyCached(i, in.Hi, last);
        }
      }
    }
  } else {
    DrawCap(Base, Out, 0, -r_, theta, p1x, p1y, false);
  }
  DrawCap(Base, Out, p1x, p1y, theta, p1x, p1y, far);
}

void FillRingBase(TAAImage& Base, double R, double T, int S, int Top, int H) {
  const TColor top = ui::HexColor(0x0F172A), bottom = ui::HexColor(0x134E4A);
  const TColor glow = ui::HexColor(0x5EEAD4), track = ui::HexColor(0xFFFFFF);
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
