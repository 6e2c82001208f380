// The ring's background tile: the backdrop's rows under a faint glow and the track (teal
// and white, or their high-contrast colours), built once per size and colour set. The plain loop is the definition; the fast one shades each
// row's left half, two pixels at a time where the processor allows, and mirrors it (a row's
// pixels at the same distance from the centre get the same bytes), and must match it byte
// for byte. Given the left half alone (S x 2S), the fast one fills just that.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "break/uBreak.h"
#include "break/uBreak_Ring.h"
#include "break/uBreak_RingShading.h"
#include "ui/Simd.h"

using ui::TColor;

namespace {

void FillRow(uint8_t* Row, int Width, TColor C) {
  for (int j = 0; j < Width; ++j) {
    Row[j * 4 + 0] = static_cast<uint8_t>(ui::BlueOf(C));
    Row[j * 4 + 1] = static_cast<uint8_t>(ui::GreenOf(C));
    Row[j * 4 + 2] = static_cast<uint8_t>(ui::RedOf(C));
    Row[j * 4 + 3] = 255;
  }
}

}  // namespace

void FillRingBaseReference(TAAImage& Base, double R, double T, int S, int Top, int H,
                           const palette::TGradient& Gradient, const TRingColours& Ring) {
  const int side = Base.Width();
  uint8_t* px = Base.Pixels();
  for (int o = 0; o < Base.Height(); ++o) {
    // The backdrop's own colour of this client row, so the tile joins it without an edge.
    FillRow(px + static_cast<size_t>(o) * side * 4, side, BackdropColor(Top + o, H, Gradient));
    for (int j = 0; j < side; ++j) {
      const double DX = j + 0.5 - S, DY = o + 0.5 - S;
      const double D = std::sqrt(DX * DX + DY * DY);
      const double K = std::clamp(1 - D / S, 0.0, 1.0);
      Base.BlendPixel(j, o, Ring.Glow, K * K * 0.06);
      const double track = std::clamp(T * 0.5 - std::fabs(D - R) + 0.5, 0.0, 1.0);
      Base.BlendPixel(j, o, Ring.Track, track * 0.08);
    }
  }
}

void FillRingBase(TAAImage& Base, double R, double T, int S, int Top, int H,
                  const palette::TGradient& Gradient, const TRingColours& Ring) {
  const int side = 2 * S;
  const bool whole = Base.Width() == side;
  if ((!whole && Base.Width() != S) || Base.Height() != side || S <= 0) {
    FillRingBaseReference(Base, R, T, S, Top, H, Gradient, Ring);
    return;
  }
  const int width = Base.Width();
  const int glow[3] = {ui::BlueOf(Ring.Glow), ui::GreenOf(Ring.Glow), ui::RedOf(Ring.Glow)};
  const int white[3] = {ui::BlueOf(Ring.Track), ui::GreenOf(Ring.Track), ui::RedOf(Ring.Track)};
#if defined(__SSE2__)
  const bool pairs = ui::SimdPath() >= ui::spSse2;
#endif
  uint8_t* px = Base.Pixels();
  for (int o = 0; o < side; ++o) {
    const TColor c = BackdropColor(Top + o, H, Gradient);
    const int ground[3] = {ui::BlueOf(c), ui::GreenOf(c), ui::RedOf(c)};
    uint8_t* row = px + static_cast<size_t>(o) * width * 4;
    const double DY = o + 0.5 - S, DY2 = DY * DY;
    // The blends of BlendPixel for alphas below 1: an alpha of 0 keeps the channel.
    auto put = [&](int J, const uint8_t Bgr[3]) {
      uint8_t* left = row + J * 4;
      for (int k = 0; k < 3; ++k) left[k] = Bgr[k];
      left[3] = 255;
      if (whole) std::memcpy(row + (side - 1 - J) * 4, left, 4);
    };
    int j = 0;
#if defined(__SSE2__)
    for (; pairs && j + 1 < S; j += 2) {
      const ring::TPair DX(j + 0.5 - S, j + 1.5 - S);
      const ring::TBaseCoverage<ring::TPair> cv =
          ring::BaseCoverageAt(ring::Sqrt(DX * DX + ring::TPair(DY2)), R, T, S);
      uint8_t a[3], b[3];
      for (int k = 0; k < 3; ++k) {
        const ring::TPair g = BlendChannel(ring::TPair(ground[k]), ring::TPair(glow[k]), cv.Glow);
        BlendChannel(g, ring::TPair(white[k]), cv.Track).ToBytes(a[k], b[k]);
      }
      put(j, a);
      put(j + 1, b);
    }
#endif
    for (; j < S; ++j) {
      const double DX = j + 0.5 - S;
      const ring::TBaseCoverage<double> cv = ring::BaseCoverageAt(std::sqrt(DX * DX + DY2), R, T, S);
      uint8_t a[3];
      for (int k = 0; k < 3; ++k) {
        const double g = BlendChannel<double>(ground[k], glow[k], cv.Glow);
        a[k] = static_cast<uint8_t>(BlendChannel<double>(g, white[k], cv.Track));
      }
      put(j, a);
    }
  }
}
