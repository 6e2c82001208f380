// The progress ring drawn the plain way, pixel by pixel from its definition: the reference
// the fast renderer (uBreak_Ring.cpp) must match byte for byte, and what a tile gets when
// no fast renderer is prepared for it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "break/uBreak_Ring.h"
#include "break/uBreak_RingShading.h"

namespace {

// Outside the sweep the nearer end cap decides; a tie goes to the free end.
void CapDistance(double DX, double DY, double R, double P1x, double P1y, double Theta,
                 double& Dist, double& Pos) {
  const double D0 = std::sqrt(DX * DX + (DY + R) * (DY + R));
  const double D1 = std::sqrt((DX - P1x) * (DX - P1x) + (DY - P1y) * (DY - P1y));
  if (D1 > D0) {
    Dist = D0;
    Pos = 0;
  } else {
    Dist = D1;
    Pos = Theta / ring::kTwoPi;
  }
}

}  // namespace

void RenderRingReference(const TAAImage& Base, TAAImage& Out, double R, double T, double G,
                         int S, double Fraction, const palette::TGradient& Arc) {
  if (Out.Width() != Base.Width() || Out.Height() != Base.Height()) return;
  RenderRingReferenceRect(Base, TileView(Out), R, T, G, S, Fraction, Arc);
}

void RenderRingReferenceRect(const TAAImage& Base, const TTileView& Out, double R, double T,
                             double G, int S, double Fraction, const palette::TGradient& Arc) {
  const ui::TRect area = Out.Area.Intersect({0, 0, Base.Width(), Base.Height()});
  for (int i = area.Top; i < area.Bottom; ++i)
    std::memcpy(Out.At(area.Left, i),
                Base.Pixels() + (static_cast<size_t>(i) * Base.Width() + area.Left) * 4,
                static_cast<size_t>(std::max(area.Width(), 0)) * 4);
  if (!(Fraction > 0)) return;
  const ring::TBand band = ring::BandOf(R, T, G);
  const double theta = Fraction * ring::kTwoPi;
  const double p1x = R * std::sin(theta), p1y = -R * std::cos(theta);
  for (int i = area.Top; i < area.Bottom; ++i) {
    for (int j = area.Left; j < area.Right; ++j) {
      const double DX = j + 0.5 - S, DY = i + 0.5 - S;
      const double Q = DX * DX + DY * DY;
      if (!band.Holds(Q)) continue;
      const double A = ring::SweepAngle(DX, DY);
      double Dist, Pos;
      if (A <= theta) {
        Dist = std::fabs(std::sqrt(Q) - R);
        Pos = A / ring::kTwoPi;
      } else {
        CapDistance(DX, DY, R, p1x, p1y, theta, Dist, Pos);
      }
      const ring::TCoverage<double> c = ring::CoverageAt(Dist, band.Half, G);
      if (!(c.Glow > 0 || c.Stroke > 0)) continue;
      const ui::TColor colour = ring::ArcColour(Arc, Pos);
      uint8_t* p = Out.At(j, i);
      BlendPixelBytes(p, colour, c.Glow);
      BlendPixelBytes(p, colour, c.Stroke);
    }
  }
}
