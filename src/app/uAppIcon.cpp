// The drawn application icon: a disc whose coverage decides the alpha, and hands that only
// whiten the colour.
#include "app/uAppIcon.h"

#include <algorithm>
#include <cmath>

#include "draw/uPalette.h"
#include "ui/Numeric.h"

namespace {
constexpr ui::TColor kDisc = palette::kTeal;
constexpr ui::TColor kHands = palette::kWhite;
double Clamp01(double V) { return std::clamp(V, 0.0, 1.0); }
}  // namespace

double SegmentDistance(double Px, double Py, double X1, double Y1, double X2, double Y2) {
  double dx = X2 - X1, dy = Y2 - Y1;
  // Clamping t keeps the nearest point on the segment, which gives the hands round ends; a
  // zero-length segment would divide by zero here.
  double t = Clamp01(((Px - X1) * dx + (Py - Y1) * dy) / (dx * dx + dy * dy));
  double ex = Px - (X1 + t * dx), ey = Py - (Y1 + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

uint16_t ChannelTo16(int From, int To, double T) {
  // 257 maps 255 exactly to 65535, so T within 0..1 cannot overflow the 16 bits.
  return uint16_t(ui::RoundHalfEven((From + (To - From) * T) * 257.0) & 0xFFFF);
}

ui::TRgba16Image ComputeAppIcon() {
  ui::TRgba16Image img;
  img.SetSize(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      double cx = x + 0.5, cy = y + 0.5;
      double d = std::sqrt((cx - 16) * (cx - 16) + (cy - 16) * (cy - 16));
      // Opaque up to 14.5 from the centre, half at 15, clear from 15.5.
      double a = Clamp01(15.5 - d);
      // White within 1 of the hand's axis, fading out at 2: rows 14 to 17 get 0.5, 1, 1, 0.5.
      double h1 = Clamp01(2 - SegmentDistance(cx, cy, 16, 16, 23, 16));  // short hand, to 3
      double h2 = Clamp01(2 - SegmentDistance(cx, cy, 16, 16, 16, 7));   // long hand, to 12
      // The maximum, not the sum, keeps the blend within 1 where the hands meet.
      double m = std::max(h1, h2);
      uint16_t* p = img.Pixel(x, y);
      p[0] = ChannelTo16(ui::RedOf(kDisc), ui::RedOf(kHands), m);
      p[1] = ChannelTo16(ui::GreenOf(kDisc), ui::GreenOf(kHands), m);
      p[2] = ChannelTo16(ui::BlueOf(kDisc), ui::BlueOf(kHands), m);
      p[3] = uint16_t(ui::RoundHalfEven(a * 65535.0));
    }
  }
  return img;
}
