// What the ring's pixels are made of, shared by the plain renderer and the fast one: where
// a tile pixel lies against the band and the sweep, how much stroke and glow cover it, the
// arc's colour along the turn, and the two blends onto the background. The coverage and
// the blends are written once for a double and for a pair of doubles in SSE2 registers,
// so the fast renderer's two-pixel loop runs the very same steps as the scalar code.
// Tile coordinates: the centre of pixel (j, i) lies at (j + 0.5 - S, i + 0.5 - S) from the
// ring's centre, y growing down.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "draw/uDraw.h"
#include "draw/uPalette.h"

namespace ring {

constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr double kPi = kTwoPi / 2;

// The pixel's angle clockwise from 12 o'clock, in [0, 2pi).
inline double SweepAngle(double DX, double DY) {
  double A = std::atan2(DX, -DY);
  if (A < 0) A += kTwoPi;
  return A;
}

// The annulus that holds every pixel the stroke or its glow can reach, as squared radii.
struct TBand {
  double Half, Inner2, Outer2;
  bool Holds(double Q) const { return Q >= Inner2 && Q <= Outer2; }  // Q: squared distance
};
inline TBand BandOf(double R, double T, double G) {
  const double Half = T * 0.5;
  const double Inner = std::max(R - Half - G - 1, 0.0);
  const double Outer = R + Half + G + 1;
  return {Half, Inner * Inner, Outer * Outer};
}

// The arc's colour at a share Pos (0..1) of the full turn from 12 o'clock.
inline ui::TColor ArcColour(const palette::TGradient& Arc, double Pos) {
  return LerpColor(Arc.From, Arc.To, Pos);
}

inline double Min(double A, double B) { return std::min(A, B); }
inline double Max(double A, double B) { return std::max(A, B); }
inline double Abs(double A) { return std::fabs(A); }
inline double Where(bool Keep, double V) { return Keep ? V : 0.0; }

// The background tile's two coverages at a distance D from the ring's centre: the radial
// glow, 6 % at the centre fading with the square of the distance to nothing at S, and the
// track, a stroke of width T on radius R with one-pixel soft edges at 8 %.
template <class V>
struct TBaseCoverage {
  V Glow, Track;
};
template <class V>
inline TBaseCoverage<V> BaseCoverageAt(const V& D, double R, double T, double S) {
  const V zero(0.0), one(1.0);
  const V K = Min(Max(one - D / V(S), zero), one);
  const V track = Min(Max(V(T * 0.5) - Abs(D - V(R)) + V(0.5), zero), one);
  return {K * K * V(0.06), track * V(0.08)};
}

// A pixel's two coverages, blended in this order: the glow, then the stroke over it.
template <class V>
struct TCoverage {
  V Glow, Stroke;
};

// The coverages at a distance Dist from the stroke's centre line, for a stroke of half
// width Half and a glow G wide: the stroke with a one-pixel edge, the glow fading with the
// square of the distance beyond it. A glow of 0.002 or less on its own is not drawn.
template <class V>
inline TCoverage<V> CoverageAt(const V& Dist, double Half, double G) {
  const V zero(0.0), one(1.0);
  const V E = Min(Max(V(Half) - Dist + V(0.5), zero), one);
  const V F = Max(Dist - V(Half), zero);
  const V K = Min(Max(one - F / V(G), zero), one);
  const V Glow = K * K * V(0.28);
  return {Where((E > zero) | (Glow > V(0.002)), (one - E) * Glow), E};
}

// One background channel value under both coverages, in the surface's blending rule.
template <class V>
inline V ShadeChannel(const V& Old, const V& Colour, const TCoverage<V>& C) {
  return BlendChannel(BlendChannel(Old, Colour, C.Glow), Colour, C.Stroke);
}

// The shaded BGRX pixel from its background bytes (out and base may be the same pixel);
// a pixel neither coverage reaches is copied unchanged. Beyond the stroke's edge, where
// most of the pixels lie, the stroke's blend would keep every channel: it is left out.
// ShadePixel takes the distance from the stroke's centre line, ShadeCovered the coverages.
inline void ShadeCovered(uint8_t* Out, const uint8_t* Base, const TCoverage<double>& C,
                         ui::TColor Colour) {
  uint8_t px[4];
  std::memcpy(px, Base, 4);
  const int bgr[3] = {ui::BlueOf(Colour), ui::GreenOf(Colour), ui::RedOf(Colour)};
  if (C.Stroke > 0) {
    for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(ShadeChannel<double>(px[k], bgr[k], C));
  } else if (C.Glow > 0) {
    for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(BlendChannel<double>(px[k], bgr[k], C.Glow));
  }
  std::memcpy(Out, px, 4);
}
inline void ShadePixel(uint8_t* Out, const uint8_t* Base, double Dist, ui::TColor Colour, double Half,
                       double G) {
  ShadeCovered(Out, Base, CoverageAt(Dist, Half, G), Colour);
}

#if defined(__SSE2__)
// Two doubles, one per pixel, with the arithmetic the shading templates use. The packed
// operations round exactly as the scalar ones do, so each lane gives the scalar result.
struct TPair {
  __m128d v;
  TPair(double X) : v(_mm_set1_pd(X)) {}  // both lanes; implicit, as a double constant is
  explicit TPair(__m128d X) : v(X) {}
  TPair(double Lo, double Hi) : v(_mm_set_pd(Hi, Lo)) {}
  // Both lanes as bytes, for lanes that already hold whole numbers in 0..255.
  void ToBytes(uint8_t& Lo, uint8_t& Hi) const {
    const __m128i n = _mm_cvttpd_epi32(v);
    Lo = static_cast<uint8_t>(_mm_cvtsi128_si32(n));
    Hi = static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(n, 4)));
  }
};
// Per lane: all ones where a comparison holds.
struct TPairMask {
  __m128d m;
  int Bits() const { return _mm_movemask_pd(m); }  // bit 0 the low lane, bit 1 the high
};
inline TPair operator+(TPair A, TPair B) { return TPair(_mm_add_pd(A.v, B.v)); }
inline TPair operator-(TPair A, TPair B) { return TPair(_mm_sub_pd(A.v, B.v)); }
inline TPair operator*(TPair A, TPair B) { return TPair(_mm_mul_pd(A.v, B.v)); }
inline TPair operator/(TPair A, TPair B) { return TPair(_mm_div_pd(A.v, B.v)); }
inline TPairMask operator>(TPair A, TPair B) { return {_mm_cmpgt_pd(A.v, B.v)}; }
inline TPairMask operator>=(TPair A, TPair B) { return {_mm_cmpge_pd(A.v, B.v)}; }
inline TPairMask operator<=(TPair A, TPair B) { return {_mm_cmple_pd(A.v, B.v)}; }
inline TPairMask operator|(TPairMask A, TPairMask B) { return {_mm_or_pd(A.m, B.m)}; }
inline TPairMask operator&(TPairMask A, TPairMask B) { return {_mm_and_pd(A.m, B.m)}; }
// Distances are never NaN and never -0 here, so the packed min and max agree with std's.
inline TPair Min(TPair A, TPair B) { return TPair(_mm_min_pd(A.v, B.v)); }
inline TPair Abs(TPair A) { return TPair(_mm_andnot_pd(_mm_set1_pd(-0.0), A.v)); }
inline TPair Max(TPair A, TPair B) { return TPair(_mm_max_pd(A.v, B.v)); }
inline TPair Where(TPairMask Keep, TPair V) { return TPair(_mm_and_pd(Keep.m, V.v)); }
inline TPair Sqrt(TPair A) { return TPair(_mm_sqrt_pd(A.v)); }
inline TPair RoundChannel(TPair A) {
  const __m128d shift = _mm_set1_pd(4503599627370496.0);  // 2^52, as the scalar RoundChannel
  return TPair(_mm_sub_pd(_mm_add_pd(A.v, shift), shift));
}
#endif

}  // namespace ring
