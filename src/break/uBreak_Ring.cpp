// The fast ring renderer: the same bytes as the plain one (uBreak_RingReference.cpp) from
// cached row spans plus the two end caps, for the whole tile or any rectangle of it, and
// the rectangle two frames can differ in.
#include "break/uBreak_Ring.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "draw/uPalette.h"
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

// atan2(ay, ax) for a pixel's offsets on the first quadrant (both above 0), from a series:
// atan of the ratio of the smaller to the larger, taken below tan(pi / 8) by atan t = pi/4 +
// atan((t - 1) / (t + 1)), summed to the 15th power: within 2e-8 radians.
double FirstQuadrantAngle(double Ax, double Ay) {
  const bool steep = Ay > Ax;
  double t = steep ? Ax / Ay : Ay / Ax;
  double base = 0;
  if (t > 0.41421356237309503) {
    t = (t - 1) / (t + 1);
    base = kPi / 4;
  }
  const double t2 = t * t;
  const double series =
      t * (1 + t2 * (-1.0 / 3 + t2 * (1.0 / 5 + t2 * (-1.0 / 7 + t2 * (1.0 / 9 + t2 * (-1.0 / 11 +
          t2 * (1.0 / 13 + t2 * (-1.0 / 15))))))));
  return steep ? kPi / 2 - (base + series) : base + series;
}

// ArcColour(SweepAngle(DX, DY) / 2 pi) for a pixel whose angle from 12 o'clock is known to
// be A within 1e-7, without the costly atan2 for almost every pixel: a channel of the
// colour changes only where its unrounded value crosses a half, so A gives the very same
// channels unless one of them lies within 1e-5 of a half (A's error moves them by less than
// 1e-6); there the exact angle decides.
TColor SweptColour(const palette::TGradient& Arc, double A, double DX, double DY) {
  const TColor from = Arc.From, to = Arc.To;
  const double pos = A * (1 / kTwoPi);  // A is approximate anyway
  const int a[3] = {ui::RedOf(from), ui::GreenOf(from), ui::BlueOf(from)};
  const int b[3] = {ui::RedOf(to), ui::GreenOf(to), ui::BlueOf(to)};
  int channel[3];
  for (int k = 0; k < 3; ++k) {
    const double u = a[k] + (b[k] - a[k]) * pos;
    const double n = RoundChannel(u);  // the nearest whole number (u is a channel value)
    if (std::fabs(std::fabs(u - n) - 0.5) < 1e-5) return ring::ArcColour(Arc, ring::SweepAngle(DX, DY) / kTwoPi);
    channel[k] = static_cast<int>(n);
  }
  return ui::RGBToColor(channel[0], channel[1], channel[2]);
}

// The free end's cap along one run of a row where every pixel lies on the band, outside the
// sweep and nearer the free end than the fixed one: each pixel is ShadePixel at its distance
// from the cap's centre (P1x, the row's P1y), in the cap's colour. The kernels below run the
// same steps several pixels at a time; a pixel no coverage reaches gets its background
// bytes, as ShadePixel gives it.
struct TCapRun {
  double P1x = 0;
  double Dy2 = 0;  // the row's squared offset from the cap's centre
  double Half = 0, G = 0;
  TColor Colour = 0;
};

void ShadeCapRunScalar(uint8_t* Out, const uint8_t* Base, int N, double DX0, const TCapRun& Run) {
  for (int k = 0; k < N; ++k) {
    const double dx = (DX0 + k) - Run.P1x;
    ring::ShadePixel(Out + k * 4, Base + k * 4, std::sqrt(dx * dx + Run.Dy2), Run.Colour, Run.Half, Run.G);
  }
}

#if defined(__SSE2__)
// Two pixels at a time; returns how many it did.
int ShadeCapRunSse2(uint8_t* Out, const uint8_t* Base, int N, double DX0, const TCapRun& Run) {
  using ring::TPair;
  const __m128i byte = _mm_set1_epi32(0xFF);
  const TPair colour[3] = {TPair(double(ui::BlueOf(Run.Colour))), TPair(double(ui::GreenOf(Run.Colour))),
                           TPair(double(ui::RedOf(Run.Colour)))};
  int k = 0;
  for (; k + 2 <= N; k += 2) {
    const TPair dx = TPair(DX0 + k, DX0 + k + 1) - TPair(Run.P1x);
    const ring::TCoverage<TPair> c = ring::CoverageAt(ring::Sqrt(dx * dx + TPair(Run.Dy2)), Run.Half, Run.G);
    const bool stroke = (c.Stroke > TPair(0.0)).Bits() != 0;
    const __m128i px = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Base + k * 4));
    __m128i result = _mm_andnot_si128(_mm_set1_epi32(0x00FFFFFF), px);  // the fourth bytes
    for (int ch = 0; ch < 3; ++ch) {
      const TPair old(_mm_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(px, 8 * ch), byte)));
      // Without stroke in either pixel its blend keeps every channel: the glow's alone.
      const TPair v = stroke ? ring::ShadeChannel(old, colour[ch], c) : BlendChannel(old, colour[ch], c.Glow);
      result = _mm_or_si128(result, _mm_slli_epi32(_mm_cvttpd_epi32(v.v), 8 * ch));
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Out + k * 4), result);
  }
  return k;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define LW_RING_AVX2 1
// BlendChannel for four lanes.
__attribute__((target("avx2"), always_inline)) inline __m256d BlendAvx2(__m256d Old, __m256d Target,
                                                                       __m256d Alpha, __m256d Shift) {
  const __m256d v = _mm256_add_pd(Old, _mm256_mul_pd(_mm256_sub_pd(Target, Old), Alpha));
  return _mm256_sub_pd(_mm256_add_pd(v, Shift), Shift);
}

// Four pixels at a time, each step as CoverageAt, ShadeChannel and BlendChannel take it (the
// same operations in the same order, so each lane rounds as the scalar code does); returns
// how many it did.
__attribute__((target("avx2"))) int ShadeCapRunAvx2(uint8_t* Out, const uint8_t* Base, int N,
                                                    double DX0, const TCapRun& Run) {
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0), half = _mm256_set1_pd(0.5);
  const __m256d H = _mm256_set1_pd(Run.Half), G = _mm256_set1_pd(Run.G);
  const __m256d glowScale = _mm256_set1_pd(0.28), glowFloor = _mm256_set1_pd(0.002);
  const __m256d shift = _mm256_set1_pd(4503599627370496.0);  // 2^52, as RoundChannel
  const __m256d p1x = _mm256_set1_pd(Run.P1x), dy2 = _mm256_set1_pd(Run.Dy2);
  const __m256d steps = _mm256_set_pd(3, 2, 1, 0);
  const __m256d colour[3] = {_mm256_set1_pd(ui::BlueOf(Run.Colour)), _mm256_set1_pd(ui::GreenOf(Run.Colour)),
                             _mm256_set1_pd(ui::RedOf(Run.Colour))};
  const __m128i byte = _mm_set1_epi32(0xFF);
  int k = 0;
  for (; k + 4 <= N; k += 4) {
    const __m256d dx = _mm256_sub_pd(_mm256_add_pd(_mm256_set1_pd(DX0 + k), steps), p1x);
    const __m256d dist = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), dy2));
    const __m256d E = _mm256_min_pd(_mm256_max_pd(_mm256_add_pd(_mm256_sub_pd(H, dist), half), zero), one);
    const __m256d F = _mm256_max_pd(_mm256_sub_pd(dist, H), zero);
    const __m256d K = _mm256_min_pd(_mm256_max_pd(_mm256_sub_pd(one, _mm256_div_pd(F, G)), zero), one);
    const __m256d glow = _mm256_mul_pd(_mm256_mul_pd(K, K), glowScale);
    const __m256d drawn = _mm256_or_pd(_mm256_cmp_pd(E, zero, _CMP_GT_OQ), _mm256_cmp_pd(glow, glowFloor, _CMP_GT_OQ));
    const __m256d glowCover = _mm256_and_pd(drawn, _mm256_mul_pd(_mm256_sub_pd(one, E), glow));
    const bool stroke = _mm256_movemask_pd(_mm256_cmp_pd(E, zero, _CMP_GT_OQ)) != 0;
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Base + k * 4));
    __m128i result = _mm_andnot_si128(_mm_set1_epi32(0x00FFFFFF), px);  // the fourth bytes
    for (int ch = 0; ch < 3; ++ch) {
      const __m256d old = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(px, 8 * ch), byte));
      __m256d v = BlendAvx2(old, colour[ch], glowCover, shift);
      if (stroke) v = BlendAvx2(v, colour[ch], E, shift);
      result = _mm_or_si128(result, _mm_slli_epi32(_mm256_cvttpd_epi32(v), 8 * ch));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + k * 4), result);
  }
  return k;
}
#endif

// A run's last few pixels, fewer than a kernel takes, are its last pixels of a whole
// kernel's width drawn again: the same bytes again, as out and base are apart.
void ShadeCapRun(uint8_t* Out, const uint8_t* Base, int N, double DX0, const TCapRun& Run) {
#if defined(__SSE2__)
  const ui::TSimdPath path = ui::SimdPath();
#if defined(LW_RING_AVX2)
  if (path >= ui::spAvx2 && N >= 4) {
    if (ShadeCapRunAvx2(Out, Base, N, DX0, Run) < N)
      ShadeCapRunAvx2(Out + (N - 4) * 4, Base + (N - 4) * 4, 4, DX0 + (N - 4), Run);
    return;
  }
#endif
  if (path >= ui::spSse2 && N >= 2) {
    if (ShadeCapRunSse2(Out, Base, N, DX0, Run) < N)
      ShadeCapRunSse2(Out + (N - 2) * 4, Base + (N - 2) * 4, 2, DX0 + (N - 2), Run);
    return;
  }
#endif
  ShadeCapRunScalar(Out, Base, N, DX0, Run);
}

// The whole tile from Base, whole or its left half (for the plain rendering).
const TAAImage& WholeTile(const TAAImage& Base, std::unique_ptr<TAAImage>& Made) {
  if (Base.Width() * 2 != Base.Height()) return Base;
  const int half = Base.Width(), side = Base.Height();
  Made = std::make_unique<TAAImage>(side, side);
  for (int i = 0; i < side; ++i) {
    const uint8_t* from = Base.Pixels() + static_cast<size_t>(i) * half * 4;
    uint8_t* to = Made->Pixels() + static_cast<size_t>(i) * side * 4;
    std::memcpy(to, from, static_cast<size_t>(half) * 4);
    for (int j = half; j < side; ++j) std::memcpy(to + j * 4, from + (side - 1 - j) * 4, 4);
  }
  return *Made;
}

}  // namespace

void TRingRenderer::CopyBaseRow(const TAAImage& Base, int I, int From, int To, uint8_t* Out) const {
  const int W = Base.Width();
  const uint8_t* row = Base.Pixels() + static_cast<size_t>(I) * W * 4;
  if (From < W) {
    const int n = std::min(To, W) - From;
    if (n > 0) std::memcpy(Out, row + From * 4, static_cast<size_t>(n) * 4);
    Out += std::max(n, 0) * 4;
    From = W;
  }
  // The mirrored half, read backwards from column 2S - 1 - j.
  int j = From;
  const uint8_t* back = row + (2 * S_ - 1 - j) * 4;
#if defined(__SSE2__)
  for (; j + 4 <= To; j += 4, back -= 16, Out += 16) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(back - 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), _mm_shuffle_epi32(four, _MM_SHUFFLE(0, 1, 2, 3)));
  }
#endif
  for (; j < To; ++j, back -= 4, Out += 4) std::memcpy(Out, back, 4);
}

void TRingRenderer::Prepare(const TAAImage& Base, double R, double T, double G, int S,
                            const palette::TGradient& Arc) {
  Band_ = ring::BandOf(R, T, G);
  Arc_ = Arc;
  R_ = R;
  G_ = G;
  S_ = S;
  // The reach of a cap or of the ring's centre line: the stroke covers less than half a
  // pixel beyond its edge, and a glow over the 0.002 that is ever drawn (K above 0.0845)
  // lies less than 0.91549 G beyond it; a hundredth of a pixel more covers the rounding.
  Reach_ = Band_.Half + std::max(0.5, 0.9156 * G_) + 0.01;
  const int side = 2 * S;
  Swept_.clear();
  SweptAt_.clear();
  Cap0_.reset();
  BandCols_.assign(static_cast<size_t>(side) * 2, TSpan{});
  Spans_.assign(static_cast<size_t>(side) * 2, TSpan{});
  if ((Base.Width() != side && Base.Width() != S) || Base.Height() != side || side <= 0) return;

  // The band's columns on each half-row (the same on the four mirrored half-rows).
  for (int i = 0; i < S; ++i) {
    const int mi = side - 1 - i;
    TSpan left{S, S};
    const double DY = Offset(i);
    for (int j = 0; j < S; ++j) {
      const double DX = Offset(j);
      if (!Band_.Holds(DX * DX + DY * DY)) continue;
      if (left.Lo == left.Hi) left.Lo = j;
      left.Hi = j + 1;
    }
    const TSpan right = left.Lo == left.Hi ? TSpan{side, side} : TSpan{side - left.Hi, side - left.Lo};
    for (int row : {i, mi}) {
      BandCols_[static_cast<size_t>(row) * 2] = left;
      BandCols_[static_cast<size_t>(row) * 2 + 1] = right;
    }
  }
  // The swept ring keeps only those columns, half-row after half-row, starting as the
  // background.
  SweptAt_.resize(BandCols_.size());
  size_t total = 0;
  for (size_t at = 0; at < BandCols_.size(); ++at) {
    SweptAt_[at] = total;
    total += static_cast<size_t>(BandCols_[at].Hi - BandCols_[at].Lo);
  }
  Swept_.resize(std::max<size_t>(total, 1) * 4);
  for (int i = 0; i < side; ++i)
    for (int h = 0; h < 2; ++h) {
      const TSpan& b = BandCols_[static_cast<size_t>(i) * 2 + h];
      if (b.Hi > b.Lo) CopyBaseRow(Base, i, b.Lo, b.Hi, SweptAt(b.Lo, i));
    }
  // The band and the stroke's coverage are the same in all four quadrants, and the angles of
  // the four mirrored pixels follow from one: each pixel of the top-left quadrant stands
  // for its mirror images too.
  auto shade = [&](int J, int I, double A, double DX, double DY, const ring::TCoverage<double>& C) {
    uint8_t* p = SweptAt(J, I);
    ring::ShadeCovered(p, p, C, SweptColour(Arc_, A, DX, DY));
  };
  for (int i = 0; i < S; ++i) {
    const int mi = side - 1 - i;
    const double DY = Offset(i);  // above the centre, so the mirror row's is -DY
    for (int j = 0; j < S; ++j) {
      const double DX = Offset(j);  // left of the centre
      const double Q = DX * DX + DY * DY;
      if (!Band_.Holds(Q)) continue;
      const ring::TCoverage<double> c = ring::CoverageAt(std::fabs(std::sqrt(Q) - R), Band_.Half, G_);
      if (!(c.Glow > 0 || c.Stroke > 0)) continue;
      // The top-right mirror's angle; the others are its reflections.
      const double a = FirstQuadrantAngle(-DY, -DX);
      const int mj = side - 1 - j;
      shade(j, i, kTwoPi - a, DX, DY, c);
      shade(mj, i, a, -DX, DY, c);
      shade(j, mi, kPi + a, DX, -DY, c);
      shade(mj, mi, kPi - a, -DX, -DY, c);
    }
  }

  // The fixed end cap at 12 o'clock, shaded as the nearer cap, over its bounding box.
  Cap0Box_ = CapBox(0, -R);
  Cap0_ = std::make_unique<TAAImage>(std::max(Cap0Box_.Width(), 1), std::max(Cap0Box_.Height(), 1));
  const TColor colour0 = ring::ArcColour(Arc_, 0);
  uint8_t* cap = Cap0_->Pixels();
  for (int i = Cap0Box_.Top; i < Cap0Box_.Bottom; ++i) {
    for (int j = Cap0Box_.Left; j < Cap0Box_.Right; ++j) {
      uint8_t* to = cap + (static_cast<size_t>(i - Cap0Box_.Top) * Cap0_->Width() + (j - Cap0Box_.Left)) * 4;
      const uint8_t* from = BaseAt(Base, j, i);
      const double DX = Offset(j), DY = Offset(i);
      if (!Band_.Holds(DX * DX + DY * DY)) {
        std::memcpy(to, from, 4);
        continue;
      }
      ring::ShadePixel(to, from, std::sqrt(DX * DX + (DY + R) * (DY + R)), colour0, Band_.Half, G_);
    }
  }
}

ui::TRect TRingRenderer::CapBox(double CapX, double CapY) const {
  const double side = 2.0 * S_;
  auto lo = [&](double C) { return std::clamp(std::ceil(C - Reach_ + S_ - 0.5), 0.0, side); };
  auto hi = [&](double C) { return std::clamp(std::floor(C + Reach_ + S_ - 0.5) + 1, 0.0, side); };
  return {static_cast<int>(lo(CapX)), static_cast<int>(lo(CapY)), static_cast<int>(hi(CapX)),
          static_cast<int>(hi(CapY))};
}

void TRingRenderer::SplitHalfRow(int Row, int First, int Last, double Theta, double CosT,
                                 double SinT, TSpan& Span) const {
  const bool rightHalf = First >= S_;
  // Right of 12 o'clock every angle is below pi, left of it above pi.
  if (Theta >= kTwoPi || (rightHalf && Theta >= kPi)) {
    Span = {First, Last};
    return;
  }
  if (!rightHalf && Theta <= kPi) {
    Span = {First, First};
    return;
  }
  // Here the pixel's angle and theta lie in the same half turn, so the pixel is inside
  // exactly when its cross product with the end ray, |P| sin(angle - theta), is below 0.
  const double DY = Offset(Row);
  auto inside = [&](int J) {
    const double DX = Offset(J);
    const double c = DX * CosT + DY * SinT;
    if (c < -kSideMargin) return true;
    if (c > kSideMargin) return false;
    return ring::SweepAngle(DX, DY) <= Theta;
  };
  const bool atFirst = inside(First);
  if (atFirst == inside(Last - 1)) {
    Span = atFirst ? TSpan{First, Last} : TSpan{First, First};
    return;
  }
  // The side test is linear along the row, so the change is where the ray crosses it.
  double jc = -DY * SinT / CosT + S_ - 0.5;
  if (!(jc >= First + 1)) jc = First + 1;
  if (jc > Last - 1) jc = Last - 1;
  int k = static_cast<int>(std::ceil(jc));
  while (k > First + 1 && inside(k - 1) != atFirst) --k;
  while (k < Last - 1 && inside(k) == atFirst) ++k;
  Span = atFirst ? TSpan{First, k} : TSpan{k, Last};
}

void TRingRenderer::ShadeCapAt(const TAAImage& Base, const TTileView& Out, int I, int J,
                               const TCapFrame& F) const {
  const double DX = Offset(J), DY = Offset(I);
  const uint8_t* base = BaseAt(Base, J, I);
  uint8_t* out = Out.At(J, I);
  const double d0 = DX * DX + (DY + R_) * (DY + R_);
  const double d1 = (DX - F.P1x) * (DX - F.P1x) + (DY - F.P1y) * (DY - F.P1y);
  bool first;
  if (d1 > d0 * kClearlyFarther) first = true;
  else if (d0 > d1 * kClearlyFarther) first = false;
  else first = std::sqrt(d1) > std::sqrt(d0);
  if (first) {
    // The 12 o'clock cap is the nearer, so this pixel lies within its reach and its box.
    if (J >= Cap0Box_.Left && J < Cap0Box_.Right && I >= Cap0Box_.Top && I < Cap0Box_.Bottom) {
      std::memcpy(out,
                  Cap0_->Pixels() + (static_cast<size_t>(I - Cap0Box_.Top) * Cap0_->Width() +
                                     (J - Cap0Box_.Left)) * 4,
                  4);
    } else {
      ring::ShadePixel(out, base, std::sqrt(d0), F.Colour0, Band_.Half, G_);
    }
    return;
  }
  ring::ShadePixel(out, base, std::sqrt(d1), F.Colour1, Band_.Half, G_);
}

template <class Fn>
void TRingRenderer::ForOutsideSegments(const ui::TRect& Box, Fn Visit) const {
  const int side = 2 * S_;
  for (int i = std::max(Box.Top, 0); i < std::min(Box.Bottom, side); ++i) {
    for (int h = 0; h < 2; ++h) {
      const TSpan& in = Spans_[static_cast<size_t>(i) * 2 + h];
      const int first = h == 0 ? 0 : S_, last = h == 0 ? S_ : side;
      auto piece = [&](int From, int To) {
        From = std::max(From, Box.Left);
        To = std::min(To, Box.Right);
        if (To > From) Visit(i, From, To);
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

void TRingRenderer::DrawCaps(const TAAImage& Base, const TTileView& Out, const TCapFrame& F) const {
  // Every pixel around 12 o'clock first as if that cap were the nearer (the cached cap);
  // the free end's cap then overwrites the pixels that are nearer to it. A pixel nearer to
  // the fixed cap but within the free cap's reach lies within the fixed cap's box too.
  const int cw = Cap0_->Width();
  ForOutsideSegments(Cap0Box_.Intersect(Out.Area), [&](int I, int From, int To) {
    std::memcpy(Out.At(From, I),
                Cap0_->Pixels() + (static_cast<size_t>(I - Cap0Box_.Top) * cw + (From - Cap0Box_.Left)) * 4,
                static_cast<size_t>(To - From) * 4);
  });
  DrawFreeCap(Base, Out, CapBox(F.P1x, F.P1y).Intersect(Out.Area), F);
}

void TRingRenderer::DrawFreeCap(const TAAImage& Base, const TTileView& Out, const ui::TRect& Box,
                                const TCapFrame& F) const {
  // With the two ends more than twice the reach apart, every pixel the free cap reaches is
  // nearer to it than to the fixed cap by two pixels at least: no pixel needs the test.
  const double gap = 2 * Reach_ + 2;
  const bool apart = F.P1x * F.P1x + (F.P1y + R_) * (F.P1y + R_) > gap * gap;
  const int side = 2 * S_;
  TCapRun run;
  run.P1x = F.P1x;
  run.Half = Band_.Half;
  run.G = G_;
  run.Colour = F.Colour1;
  for (int i = Box.Top; i < Box.Bottom; ++i) {
    const double DY = Offset(i);
    const double dy = DY - F.P1y;
    const double w2 = Reach_ * Reach_ - dy * dy;
    if (w2 < 0) continue;
    run.Dy2 = dy * dy;
    const double dy0 = DY + R_, fixedDy2 = dy0 * dy0;
    // The columns whose centres lie within the covered disc. Beyond it the free cap covers
    // nothing, and where the fixed cap is the nearer its cached pixels are already in place.
    const double w = std::sqrt(w2);
    const int colFirst = std::max(static_cast<int>(std::max(std::ceil(F.P1x - w + S_ - 0.5), 0.0)), Box.Left);
    const int colEnd = std::min(
        static_cast<int>(std::min(std::floor(F.P1x + w + S_ - 0.5), side - 1.0)) + 1, Box.Right);
    auto shade = [&](int From, int To) {
      if (To <= From) return;
      if (To <= Base.Width()) {
        ShadeCapRun(Out.At(From, i), BaseAt(Base, From, i), To - From, Offset(From), run);
        return;
      }
      // On the tile's mirrored half the background's pixels run backwards: put in order
      // first, a stretch at a time.
      constexpr int kStretch = 64;
      uint8_t gathered[kStretch * 4];
      for (int at = From; at < To; at += kStretch) {
        const int end = std::min(at + kStretch, To);
        CopyBaseRow(Base, i, at, end, gathered);
        ShadeCapRun(Out.At(at, i), gathered, end - at, Offset(at), run);
      }
    };
    for (int h = 0; h < 2; ++h) {
      const size_t at = static_cast<size_t>(i) * 2 + h;
      const TSpan& in = Spans_[at];
      const TSpan& band = BandCols_[at];
      const int first = std::max(band.Lo, colFirst), last = std::min(band.Hi, colEnd);
      // The row's band pixels within the disc before and after the inside span.
      const int pieces[2][2] = {{first, in.Lo < in.Hi ? std::min(last, in.Lo) : last},
                                {in.Lo < in.Hi ? std::max(first, in.Hi) : last, last}};
      for (const auto& piece : pieces) {
        if (apart) {
          shade(piece[0], piece[1]);
          continue;
        }
        // The runs of pixels clearly nearer the free end go to the kernels; a pixel about as
        // near to both ends is decided by ShadeCapAt, and one clearly nearer the fixed end
        // keeps the fixed cap's pixel.
        int from = piece[0];
        for (int j = piece[0]; j < piece[1]; ++j) {
          const double DX = Offset(j);
          const double d0 = DX * DX + fixedDy2;
          const double d1 = (DX - F.P1x) * (DX - F.P1x) + run.Dy2;
          if (!(d1 > d0 * kClearlyFarther) && d0 > d1 * kClearlyFarther) continue;
          shade(from, j);
          from = j + 1;
          if (!(d1 > d0 * kClearlyFarther)) ShadeCapAt(Base, Out, i, j, F);
        }
        shade(from, piece[1]);
      }
    }
  }
}

void TRingRenderer::ComputeSpans(double Fraction, int Top, int Bottom) {
  const int side = 2 * S_;
  const double theta = Fraction * kTwoPi;
  const double cosT = std::cos(theta), sinT = std::sin(theta);
  for (int i = std::max(Top, 0); i < std::min(Bottom, side); ++i) {
    for (int h = 0; h < 2; ++h) {
      const size_t at = static_cast<size_t>(i) * 2 + h;
      TSpan& in = Spans_[at];
      if (!(Fraction > 0) || BandCols_[at].Lo == BandCols_[at].Hi) {
        in = {0, 0};  // nothing inside, or no band pixel on this half-row to take
        continue;
      }
      SplitHalfRow(i, h == 0 ? 0 : S_, h == 0 ? S_ : side, theta, cosT, sinT, in);
    }
  }
}

TRingRenderer::TCapFrame TRingRenderer::CapFrame(double Fraction) const {
  TCapFrame f;
  const double theta = Fraction * kTwoPi;
  f.Theta = theta;
  f.P1x = R_ * std::sin(theta);
  f.P1y = -R_ * std::cos(theta);
  // Caps show where something lies outside the sweep: from just above 0 to just below 1.
  f.Present = Fraction > 0 && theta < kTwoPi;
  f.Colour0 = ring::ArcColour(Arc_, 0);
  f.Colour1 = ring::ArcColour(Arc_, theta / kTwoPi);
  return f;
}

bool TRingRenderer::Fits(const TAAImage& Base) const {
  const int side = 2 * S_;
  return !Swept_.empty() && (Base.Width() == side || Base.Width() == S_) && Base.Height() == side;
}

TTileView TileView(TAAImage& Image) {
  return {Image.Pixels(), static_cast<ptrdiff_t>(Image.Width()) * 4,
          {0, 0, Image.Width(), Image.Height()}};
}

void TRingRenderer::Render(const TAAImage& Base, TAAImage& Out, double Fraction) {
  if (!Fits(Base) || Out.Width() != Base.Height() || Out.Height() != Base.Height()) {
    std::unique_ptr<TAAImage> made;
    RenderRingReference(WholeTile(Base, made), Out, R_, Band_.Half * 2, G_, S_, Fraction, Arc_);
    return;
  }
  RenderRect(Base, TileView(Out), Fraction);
}

void TRingRenderer::RenderRect(const TAAImage& Base, const TTileView& Out, double Fraction) {
  const ui::TRect area = Out.Area.Intersect({0, 0, Base.Height(), Base.Height()});
  if (area.IsEmpty()) return;
  const TTileView view{Out.At(area.Left, area.Top), Out.Stride, area};
  if (!Fits(Base)) {
    // Not prepared for this tile: the plain rendering of the whole tile, cut to the area.
    std::unique_ptr<TAAImage> made;
    const TAAImage& tile = WholeTile(Base, made);
    TAAImage whole(tile.Width(), tile.Height());
    RenderRingReference(tile, whole, R_, Band_.Half * 2, G_, S_, Fraction, Arc_);
    for (int i = area.Top; i < area.Bottom; ++i)
      std::memcpy(view.At(area.Left, i), whole.Pixels() + (static_cast<size_t>(i) * whole.Width() + area.Left) * 4,
                  static_cast<size_t>(area.Width()) * 4);
    return;
  }
  ComputeSpans(Fraction, area.Top, area.Bottom);
  const int side = 2 * S_;
  for (int i = area.Top; i < area.Bottom; ++i) {
    // The row's pieces left to right, each from the background or the swept ring: the band
    // pixels inside the sweep from the swept ring, everything else from the background
    // (pixels off the band are equal in both).
    int cuts[9];
    int n = 0;
    cuts[n++] = 0;
    for (int h = 0; h < 2; ++h) {
      const size_t at = static_cast<size_t>(i) * 2 + h;
      const TSpan& band = BandCols_[at];
      const TSpan& in = Spans_[at];
      const int lo = std::clamp(in.Lo, band.Lo, band.Hi), hi = std::clamp(in.Hi, band.Lo, band.Hi);
      cuts[n++] = lo;
      cuts[n++] = hi;
    }
    cuts[n++] = side;
    // Pieces alternate: background, swept, background, swept, background.
    for (int p = 0; p + 1 < n; ++p) {
      const int from = std::max(cuts[p], area.Left), to = std::min(cuts[p + 1], area.Right);
      if (to <= from) continue;
      if (p % 2 == 1) std::memcpy(view.At(from, i), SweptAt(from, i), static_cast<size_t>(to - from) * 4);
      else CopyBaseRow(Base, i, from, to, view.At(from, i));
    }
  }
  const TCapFrame f = CapFrame(Fraction);
  if (f.Present) DrawCaps(Base, view, f);
}

ui::TRect TRingRenderer::Damage(double From, double To) const {
  if (From == To || (!(From > 0) && !(To > 0))) return {};
  const int side = 2 * S_;
  // Nothing drawn and the closed ring count as the sweep ending at 12 o'clock.
  auto angle = [](double F) { return F > 0 ? std::min(F, 1.0) * kTwoPi : 0.0; };
  const double a = std::min(angle(From), angle(To)), b = std::max(angle(From), angle(To));
  // Every point that can change lies within reach of the ring's centre line: in the band
  // between the two angles (pixels that change sides of the sweep) or around either free
  // end (the caps). Beyond the reach neither the stroke nor a drawn glow arrives.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  auto add = [&](double X, double Y) {
    minX = std::min(minX, X), maxX = std::max(maxX, X);
    minY = std::min(minY, Y), maxY = std::max(maxY, Y);
  };
  const double inner = std::max(R_ - Reach_, 0.0), outer = R_ + Reach_;
  for (double t : {a, b}) {
    const double sn = std::sin(t), cs = std::cos(t);
    add(inner * sn, -inner * cs);
    add(outer * sn, -outer * cs);
    add(R_ * sn - Reach_, -R_ * cs - Reach_);  // the cap's disc around this end
    add(R_ * sn + Reach_, -R_ * cs + Reach_);
  }
  for (int k = 1; k <= 3; ++k) {  // the axes the band crosses between the two angles
    const double t = k * kPi / 2;
    if (t > a && t < b) add(outer * std::sin(t), -outer * std::cos(t));
  }
  // Pixels whose centres lie in the box, with one pixel to spare for rounding.
  auto lo = [&](double C) { return std::clamp(static_cast<int>(std::floor(C + S_ - 0.5)), 0, side); };
  auto hi = [&](double C) { return std::clamp(static_cast<int>(std::ceil(C + S_ - 0.5)) + 1, 0, side); };
  return {lo(minX), lo(minY), hi(maxX), hi(maxY)};
}
