// The fast ring renderer: the same bytes as the plain one (uBreak_RingReference.cpp) from
// cached row spans plus the two end caps, and from the last frame when it is still there.
#include "break/uBreak_Ring.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/Simd.h"

using ring::kPi;
using ring::kTwoPi;

using ui::TColor;

namespace {

// Past this distance from the line of the sweep's end ray the cheap side test cannot
// disagree with the atan2 comparison: the pixel's angle is then at least 1e-6 / radius
// away from the sweep angle, far beyond the few ulps either computation can be off.
constexpr double kSideMargin = 1e-6;

// A squared distance this much larger than another keeps its square root larger too.
constexpr double kClearlyFarther = 1 + 1e-9;

// Copies byte ranges of the output from one of two sources, joining a range that starts
// where the previous one of the same source ended (rows are contiguous).
class TSpanCopier {
 public:
  TSpanCopier(uint8_t* out, const uint8_t* a, const uint8_t* b) : out_(out), src_{a, b} {}
  ~TSpanCopier() { Flush(); }
  TSpanCopier(const TSpanCopier&) = delete;
  TSpanCopier& operator=(const TSpanCopier&) = delete;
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

}  // namespace

void TRingRenderer::Prepare(const TAAImage& Base, double R, double T, double G, int S) {
  band_ = ring::BandOf(R, T, G);
  r_ = R;
  g_ = G;
  s_ = S;
  // From 0.92 G beyond the stroke's edge the glow is below 0.0018 (K <= 0.08), under the
  // 0.002 that is ever drawn; one pixel more covers the rounding of the reach's bounds.
  reach_ = band_.Half + 0.92 * g_ + 1;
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
      const double DX = Offset(j), DY = Offset(i);
      const double Q = DX * DX + DY * DY;
      if (!band_.Holds(Q)) continue;
      TSpan& cols = j < S ? left : right;
      if (cols.Lo == cols.Hi) cols.Lo = j;
      cols.Hi = j + 1;
      uint8_t* p = px + (static_cast<size_t>(i) * side + j) * 4;
      const TColor colour = ring::ArcColour(ring::SweepAngle(DX, DY) / kTwoPi);
      ring::ShadePixel(p, p, std::fabs(std::sqrt(Q) - R), colour, band_.Half, g_);
    }
  }

  // The fixed end cap at 12 o'clock, shaded as the nearer cap, over its bounding box.
  cap0Box_ = CapBox(0, -R);
  cap0_ = std::make_unique<TAAImage>(std::max(cap0Box_.Width(), 1), std::max(cap0Box_.Height(), 1));
  const TColor colour0 = ring::ArcColour(0);
  const uint8_t* base = Base.Pixels();
  uint8_t* cap = cap0_->Pixels();
  for (int i = cap0Box_.Top; i < cap0Box_.Bottom; ++i) {
    for (int j = cap0Box_.Left; j < cap0Box_.Right; ++j) {
      uint8_t* to = cap + (static_cast<size_t>(i - cap0Box_.Top) * cap0_->Width() + (j - cap0Box_.Left)) * 4;
      const uint8_t* from = base + (static_cast<size_t>(i) * side + j) * 4;
      const double DX = Offset(j), DY = Offset(i);
      if (!band_.Holds(DX * DX + DY * DY)) {
        std::memcpy(to, from, 4);
        continue;
      }
      ring::ShadePixel(to, from, std::sqrt(DX * DX + (DY + R) * (DY + R)), colour0, band_.Half, g_);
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
  const double DY = Offset(row);
  auto inside = [&](int j) {
    const double DX = Offset(j);
    const double c = DX * cosT + DY * sinT;
    if (c < -kSideMargin) return true;
    if (c > kSideMargin) return false;
    return ring::SweepAngle(DX, DY) <= theta;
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

void TRingRenderer::ShadeCapAt(const TAAImage& Base, TAAImage& Out, int i, int j,
                               const TCapFrame& f) const {
  const int side = 2 * s_;
  const double DX = Offset(j), DY = Offset(i);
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
      ring::ShadePixel(Out.Pixels() + at, Base.Pixels() + at, std::sqrt(d0), f.Colour0, band_.Half, g_);
    }
    return;
  }
  ring::ShadePixel(Out.Pixels() + at, Base.Pixels() + at, std::sqrt(d1), f.Colour1, band_.Half, g_);
}

void TRingRenderer::ShadeFreeCapAt(const TAAImage& Base, TAAImage& Out, int i, int j,
                                   const TCapFrame& f) const {
  const double DX = Offset(j), DY = Offset(i);
  if (!band_.Holds(DX * DX + DY * DY)) return;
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

void TRingRenderer::DrawFreeCap(const TAAImage& Base, TAAImage& Out, const TCapFrame& f) const {
  const int side = 2 * s_;
#if defined(__SSE2__)
  const bool pairs = ui::SimdPath() >= ui::spSse2;
#endif
  const ui::TRect box = CapBox(f.P1x, f.P1y);
  for (int i = box.Top; i < box.Bottom; ++i) {
    const double DY = Offset(i);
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
        // The scalar tests and shading below, two pixels at a time.
        const double dyP1 = DY - f.P1y, dyP0 = DY + r_;
        for (; j + 1 < piece[1] && pairs; j += 2) {
          const ring::TPair DX(Offset(j), Offset(j + 1));
          const ring::TPair Q = DX * DX + ring::TPair(DY * DY);
          const ring::TPair dx1 = DX - ring::TPair(f.P1x);
          const ring::TPair d1 = dx1 * dx1 + ring::TPair(dyP1 * dyP1);
          const ring::TPair d0 = DX * DX + ring::TPair(dyP0 * dyP0);
          const ring::TPairMask band = (Q >= ring::TPair(band_.Inner2)) & (Q <= ring::TPair(band_.Outer2));
          // Both clearly nearer the fixed cap: its cached pixels are already in place.
          if ((band & (d1 > d0 * ring::TPair(kClearlyFarther))).Bits() == 3) continue;
          if ((band & (d0 > d1 * ring::TPair(kClearlyFarther))).Bits() != 3) {
            // A pixel off the band or not clearly nearer the free end: one at a time.
            for (int k = j; k < j + 2; ++k) ShadeFreeCapAt(Base, Out, i, k, f);
            continue;
          }
          const size_t at = (static_cast<size_t>(i) * side + j) * 4;
          ring::ShadePixelPair(Out.Pixels() + at, Base.Pixels() + at, ring::Sqrt(d1), f.Colour1,
                               band_.Half, g_);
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
  f.Colour0 = ring::ArcColour(0);
  f.Colour1 = ring::ArcColour(theta / kTwoPi);
  return f;
}

bool TRingRenderer::Fits(const TAAImage& Base, const TAAImage& Out) const {
  const int side = 2 * s_;
  return swept_ && Base.Width() == side && Base.Height() == side && Out.Width() == side &&
         Out.Height() == side;
}

void TRingRenderer::Render(const TAAImage& Base, TAAImage& Out, double Fraction) {
  last_ = nullptr;
  if (!Fits(Base, Out)) {
    RenderRingReference(Base, Out, r_, band_.Half * 2, g_, s_, Fraction);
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
