// Draws the program file's icon with the program's own anti-aliased surface. Colour and
// coverage are kept apart: the picture goes on one surface, the rounded square's coverage on a
// second one, whose red byte becomes the alpha channel.
#include "IconArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draw/uDraw.h"
#include "draw/uPalette.h"
#include "ui/Numeric.h"

namespace icongen {

using ui::TColor;

namespace {

constexpr TColor kWhite = palette::kWhite;
constexpr double kSweep = 1.5 * std::numbers::pi;  // clockwise from 12 to 9 o'clock
constexpr double kTrackStrength = 0.16;
constexpr double kRimStrength = 0.10;

// Every length in pixels of the icon being drawn; the centre is the grid's exact middle.
struct TGeometry {
  double Margin, Side, Corner;
  double C;
  double R, T;  // centre-line radius and stroke width of the ring
  double HandW, LongHand, ShortHand;
};

TGeometry Measure(int n) {
  TGeometry g{};
  g.Margin = std::floor(n / 32.0);
  g.Side = n - 2 * g.Margin;
  g.Corner = g.Side * 0.22;
  g.C = n / 2.0;
  // Below about 40 pixels a stroke in proportion would be a blurred hairline.
  g.T = std::max(0.125 * g.Side, 1.6 + 0.06 * g.Side);
  g.R = 0.32 * g.Side;
  if (n <= 64) {
    // Even widths centred on the middle pixel boundary fill whole columns: crisp hands.
    g.HandW = 2.0 * std::max<int64_t>(1, ui::RoundHalfEven(0.0325 * g.Side));
  } else {
    g.HandW = 0.055 * g.Side;
  }
  double gap = std::max(0.5, 0.04 * g.Side);
  g.LongHand = g.R - g.T / 2 - gap - g.HandW / 2;
  g.ShortHand = g.LongHand * 0.72;
  if (n <= 64) {
    g.LongHand = std::max(1.0, std::floor(g.LongHand));
    g.ShortHand = std::max(1.0, std::floor(g.ShortHand));
  }
  return g;
}

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Solid within half the width of the centre line, then a one-pixel linear fade.
double StrokeCoverage(double dist, double width) { return Clamp01(width * 0.5 - dist + 0.5); }

double SegmentDistance(double px, double py, double x1, double y1, double x2, double y2) {
  double dx = x2 - x1, dy = y2 - y1;
  double t = Clamp01(((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy));
  return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

void FillSquareGradient(TAAImage& img, const TGeometry& g) {
  int n = img.Width();
  int top = int(g.Margin);
  for (int y = 0; y < n; ++y) {
    TColor c = GradientColor(palette::kIconSquare.From, palette::kIconSquare.To, y - top, int(g.Side));
    uint8_t* p = img.Pixels() + size_t(y) * n * 4;
    for (int x = 0; x < n; ++x, p += 4) {
      p[0] = uint8_t(ui::BlueOf(c));
      p[1] = uint8_t(ui::GreenOf(c));
      p[2] = uint8_t(ui::RedOf(c));
      p[3] = 255;
    }
  }
}

// A faint light edge keeps the dark square visible on a dark task bar or desktop.
void DrawRim(TAAImage& img, const TGeometry& g) {
  int n = img.Width();
  TAAImage outer(n, n), inner(n, n);
  outer.Clear(0);
  inner.Clear(0);
  outer.FillRoundRect(g.Margin, g.Margin, g.Side, g.Side, g.Corner, kWhite, 1.0);
  inner.FillRoundRect(g.Margin + 1, g.Margin + 1, g.Side - 2, g.Side - 2, g.Corner - 1, kWhite, 1.0);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      size_t i = (size_t(y) * n + x) * 4 + 2;
      double edge = (outer.Pixels()[i] - inner.Pixels()[i]) / 255.0;
      img.BlendPixel(x, y, kWhite, edge * kRimStrength);
    }
  }
}

void DrawRing(TAAImage& img, const TGeometry& g) {
  int n = img.Width();
  double half = g.T * 0.5;
  double p1x = g.R * std::sin(kSweep), p1y = -g.R * std::cos(kSweep);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      double dx = x + 0.5 - g.C, dy = y + 0.5 - g.C;
      double d = std::hypot(dx, dy);
      if (std::fabs(d - g.R) > half + 1) continue;
      img.BlendPixel(x, y, kWhite, StrokeCoverage(std::fabs(d - g.R), g.T) * kTrackStrength);

      // Angle clockwise from 12 o'clock; past the sweep only the round end caps remain.
      double a = std::atan2(dx, -dy);
      if (a < 0) a += 2 * std::numbers::pi;
      double dist, pos;
      if (a <= kSweep) {
        dist = std::fabs(d - g.R);
        pos = a / kSweep;
      } else {
        double d0 = std::hypot(dx, dy + g.R);
        double d1 = std::hypot(dx - p1x, dy - p1y);
        if (d1 > d0) {
          dist = d0;
          pos = 0;
        } else {
          dist = d1;
          pos = 1;
        }
      }
      img.BlendPixel(x, y, LerpColor(palette::kIconArc.From, palette::kIconArc.To, pos), StrokeCoverage(dist, g.T));
    }
  }
}

void DrawHands(TAAImage& img, const TGeometry& g) {
  int n = img.Width();
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double up = SegmentDistance(px, py, g.C, g.C, g.C, g.C - g.LongHand);
      double right = SegmentDistance(px, py, g.C, g.C, g.C + g.ShortHand, g.C);
      img.BlendPixel(x, y, kWhite, StrokeCoverage(std::min(up, right), g.HandW));
    }
  }
  // A hub where the hands meet, where the picture is large enough to show it.
  if (n >= 48) img.FillCircle(g.C, g.C, g.HandW * 0.75, kWhite, 1.0);
}

}  // namespace

TIconImage RenderIcon(int Size) {
  int n = std::max(Size, 16);
  TGeometry g = Measure(n);

  TAAImage picture(n, n);
  FillSquareGradient(picture, g);
  DrawRim(picture, g);
  DrawRing(picture, g);
  DrawHands(picture, g);

  TAAImage coverage(n, n);
  coverage.Clear(0);
  coverage.FillRoundRect(g.Margin, g.Margin, g.Side, g.Side, g.Corner, kWhite, 1.0);

  TIconImage out;
  out.Size = n;
  out.Rgba.resize(size_t(n) * n * 4);
  const uint8_t* src = picture.Pixels();
  const uint8_t* cov = coverage.Pixels();
  for (size_t i = 0; i < size_t(n) * n; ++i) {
    out.Rgba[i * 4 + 0] = src[i * 4 + 2];
    out.Rgba[i * 4 + 1] = src[i * 4 + 1];
    out.Rgba[i * 4 + 2] = src[i * 4 + 0];
    out.Rgba[i * 4 + 3] = cov[i * 4 + 2];
  }
  return out;
}

}  // namespace icongen
