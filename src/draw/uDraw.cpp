// The pixel operations of the anti-aliased surface and the two colour blends. Nothing here
// touches the toolkit beyond its header-only value types, so the file also builds alone.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "draw/uDraw.h"
#include "ui/Numeric.h"

using ui::TColor;

namespace {

inline uint8_t BlendByte(int Old, int Target, double Alpha) {
  return static_cast<uint8_t>(BlendChannel<double>(Old, Target, Alpha));
}

// Widening through float keeps the coverage bit-for-bit what the single-precision terms
// of the edge distance give (pixel centres and the three clamped distance terms).
inline double AsSingle(double V) { return static_cast<double>(static_cast<float>(V)); }

}  // namespace

TAAImage::TAAImage(int AWidth, int AHeight)
    : Width_(std::max(AWidth, 1)),
      Height_(std::max(AHeight, 1)),
      Store_(static_cast<size_t>(Width_) * static_cast<size_t>(Height_) * 4u, 0) {}

TAAImage::~TAAImage() = default;

void TAAImage::Clear(TColor Color) {
  const uint8_t px[4] = {static_cast<uint8_t>(ui::BlueOf(Color)),
                         static_cast<uint8_t>(ui::GreenOf(Color)),
                         static_cast<uint8_t>(ui::RedOf(Color)), 255};
  uint8_t* p = Store_.data();
  const size_t rowBytes = static_cast<size_t>(Width_) * 4u;
  for (size_t i = 0; i < rowBytes; i += 4) std::memcpy(p + i, px, 4);
  // Every further row is a copy of the first.
  for (int y = 1; y < Height_; ++y) std::memcpy(p + static_cast<size_t>(y) * rowBytes, p, rowBytes);
}

void TAAImage::BlendPixel(int X, int Y, TColor Color, double Alpha) {
  if (X < 0 || X >= Width_ || Y < 0 || Y >= Height_) return;
  BlendPixelBytes(Store_.data() + (static_cast<size_t>(Y) * static_cast<size_t>(Width_) + X) * 4u,
                  Color, Alpha);
}

void TAAImage::FillRoundRect(double X, double Y, double W, double H, double Radius, TColor Color,
                             double Alpha) {
  if (!(W > 0) || !(H > 0)) return;
  Radius = std::min(Radius, std::min(W, H) / 2);
  const double cx = X + W / 2, cy = Y + H / 2;
  const double hx = W / 2 - Radius, hy = H / 2 - Radius;

  // Bounding box clipped to the surface, decided in doubles so that far-off or non-finite
  // shapes never reach an integer conversion.
  const double x0 = std::max(0.0, std::floor(X)), x1 = std::min(std::ceil(X + W), Width_ - 1.0);
  const double y0 = std::max(0.0, std::floor(Y)), y1 = std::min(std::ceil(Y + H), Height_ - 1.0);
  if (!(y1 >= y0) || !(x1 >= x0)) return;
  const int colFirst = static_cast<int>(x0), colLast = static_cast<int>(x1);
  const int rowFirst = static_cast<int>(y0), rowLast = static_cast<int>(y1);

  const uint8_t b = static_cast<uint8_t>(ui::BlueOf(Color));
  const uint8_t g = static_cast<uint8_t>(ui::GreenOf(Color));
  const uint8_t r = static_cast<uint8_t>(ui::RedOf(Color));
  const size_t stride = static_cast<size_t>(Width_) * 4u;

  // Fully covered pixels under a partial alpha all blend by the same amount: their three
  // channel blends are tabulated once per fill, when first needed.
  uint8_t lut[3][256];
  bool lutReady = false;
  auto put = [&](uint8_t* P, double Coverage) {
    const double a = Coverage * Alpha;
    if (!(a > 0)) return;  // zero coverage: the pixel is left alone
    if (a >= 1) {
      P[0] = b;
      P[1] = g;
      P[2] = r;
    } else if (Coverage == 1.0) {
      if (!lutReady) {
        for (int v = 0; v < 256; ++v) {
          lut[0][v] = BlendByte(v, b, Alpha);
          lut[1][v] = BlendByte(v, g, Alpha);
          lut[2][v] = BlendByte(v, r, Alpha);
        }
        lutReady = true;
      }
      P[0] = lut[0][P[0]];
      P[1] = lut[1][P[1]];
      P[2] = lut[2][P[2]];
    } else {
      P[0] = BlendByte(P[0], b, a);
      P[1] = BlendByte(P[1], g, a);
      P[2] = BlendByte(P[2], r, a);
    }
  };

  // A run of pixels sharing one coverage: the same choices as put, made once for the run.
  auto putSpan = [&](uint8_t* Row, int First, int End, double Coverage) {
    if (First >= End) return;
    const double a = Coverage * Alpha;
    if (a >= 1) {
      for (uint8_t* p = Row + First * 4; p != Row + End * 4; p += 4) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
      }
    } else {
      for (int i = First; i < End; ++i) put(Row + i * 4, Coverage);
    }
  };

  // Corner pixels whose hypotenuse is certainly beyond half a pixel outside or inside the
  // arc get coverage 0 or 1 whatever its last bit; only the ring between needs std::hypot.
  // The relative margins dwarf the rounding of the squares, so the shortcut never changes
  // a coverage.
  const double outerSq = (Radius + 0.5) * (Radius + 0.5) * (1 + 1e-9);
  const double innerSq = Radius > 0.5 ? (Radius - 0.5) * (Radius - 0.5) * (1 - 1e-9) : -1.0;

  // The column terms are the same on every row: worked out once per band of columns.
  constexpr int kBand = 256;
  double dxs[kBand], outXs[kBand];
  for (int bandFirst = colFirst; bandFirst <= colLast; bandFirst += kBand) {
    const int n = std::min(colLast, bandFirst + kBand - 1) - bandFirst + 1;
    // Columns within the straight part horizontally (dx <= 0) form one run [runFirst, runEnd),
    // since dx falls and then rises across the shape.
    int runFirst = n, runEnd = n;
    for (int i = 0; i < n; ++i) {
      const double dx = std::fabs(AsSingle(bandFirst + i + 0.5) - cx) - hx;
      dxs[i] = dx;
      outXs[i] = AsSingle(std::max(dx, 0.0));
      if (dx <= 0) {
        if (runFirst == n) runFirst = i;
        runEnd = i + 1;
      }
    }

    for (int y = rowFirst; y <= rowLast; ++y) {
      const double dy = std::fabs(AsSingle(y + 0.5) - cy) - hy;
      const double outY = AsSingle(std::max(dy, 0.0));
      uint8_t* row = Store_.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(bandFirst) * 4u;

      // Over the run the coverage is one value for the whole row: above or below the straight
      // part (dy > 0) the inside term is 0 and the outside term is outY; within it the
      // distance is at most -radius, so a radius of half a pixel or more covers fully.
      int spanFirst = runFirst, spanEnd = runEnd;
      if (dy > 0) {
        putSpan(row, spanFirst, spanEnd, std::clamp(0.5 - (outY - Radius), 0.0, 1.0));
      } else if (Radius >= 0.5) {
        putSpan(row, spanFirst, spanEnd, 1.0);
      } else {
        spanFirst = spanEnd = n;  // thin corners: every pixel on its own
      }

      for (int i = 0; i < n; ++i) {
        if (i == spanFirst) {
          i = spanEnd - 1;
          continue;
        }
        const double dx = dxs[i], outX = outXs[i];
        const double inside = AsSingle(std::min(std::max(dx, dy), 0.0));
        double coverage;
        if (outX == 0 || outY == 0) {
          // hypot of a pair with a zero member is exactly the other member.
          coverage = std::clamp(0.5 - ((outX + outY) + inside - Radius), 0.0, 1.0);
        } else {
          // Beyond both straight parts the inside term is 0.
          const double sq = outX * outX + outY * outY;
          if (sq > outerSq) continue;
          coverage = sq < innerSq ? 1.0
                                  : std::clamp(0.5 - (std::hypot(outX, outY) + inside - Radius), 0.0, 1.0);
        }
        put(row + i * 4, coverage);
      }
    }
  }
}

void TAAImage::FillRoundRectReference(double X, double Y, double W, double H, double Radius,
                                      TColor Color, double Alpha) {
  if (!(W > 0) || !(H > 0)) return;
  Radius = std::min(Radius, std::min(W, H) / 2);
  const double CX = X + W / 2, CY = Y + H / 2, HX = W / 2 - Radius, HY = H / 2 - Radius;
  const double x0 = std::max(0.0, std::floor(X)), x1 = std::min(std::ceil(X + W), Width_ - 1.0);
  const double y0 = std::max(0.0, std::floor(Y)), y1 = std::min(std::ceil(Y + H), Height_ - 1.0);
  if (!(y1 >= y0) || !(x1 >= x0)) return;
  for (int y = int(y0); y <= int(y1); ++y)
    for (int x = int(x0); x <= int(x1); ++x) {
      // The signed distance to the rounded rectangle's edge, its terms in single precision.
      const double DX = std::fabs(AsSingle(x + 0.5) - CX) - HX;
      const double DY = std::fabs(AsSingle(y + 0.5) - CY) - HY;
      const double outside = std::hypot(AsSingle(std::max(DX, 0.0)), AsSingle(std::max(DY, 0.0)));
      const double inside = AsSingle(std::min(std::max(DX, DY), 0.0));
      const double D = outside + inside - Radius;
      BlendPixel(x, y, Color, std::clamp(0.5 - D, 0.0, 1.0) * Alpha);
    }
}

void TAAImage::FillCircle(double CX, double CY, double R, TColor Color, double Alpha) {
  FillRoundRect(CX - R, CY - R, 2 * R, 2 * R, R, Color, Alpha);
}

void TAAImage::CopyFrom(const TAAImage& Source) {
  if (&Source == this || Source.Width_ != Width_ || Source.Height_ != Height_) return;
  std::memcpy(Store_.data(), Source.Store_.data(), Store_.size());
}

TColor LerpColor(TColor A, TColor B, double T) {
  if (!(T >= 0)) T = 0;  // also a NaN: the start colour rather than an undefined channel
  else if (T > 1) T = 1;
  auto mix = [T](int From, int To) { return static_cast<int>(ui::RoundHalfEven(From + (To - From) * T)); };
  return ui::RGBToColor(mix(ui::RedOf(A), ui::RedOf(B)), mix(ui::GreenOf(A), ui::GreenOf(B)),
                        mix(ui::BlueOf(A), ui::BlueOf(B)));
}

TColor GradientColor(TColor A, TColor B, int I, int N) {
  if (N > 1) return LerpColor(A, B, static_cast<double>(I) / (N - 1));
  return A;
}

void StrokeRoundRect(TAAImage& Img, double X, double Y, double W, double H, double R, double T,
                     TColor Color) {
  // The band's coverage, as the outer shape's minus the inner one's, through a grey mask.
  TAAImage mask(Img.Width(), Img.Height());
  mask.Clear(0);
  mask.FillRoundRect(X, Y, W, H, R, 0xFFFFFF, 1.0);
  mask.FillRoundRect(X + T, Y + T, W - 2 * T, H - 2 * T, std::max(R - T, 0.0), 0, 1.0);
  const uint8_t* m = mask.Pixels();
  for (int y = 0; y < Img.Height(); ++y)
    for (int x = 0; x < Img.Width(); ++x) {
      const uint8_t cover = m[(static_cast<size_t>(y) * Img.Width() + x) * 4 + 2];
      if (cover) Img.BlendPixel(x, y, Color, cover / 255.0);
    }
}

void DrawFocusRing(TAAImage& Img, double X, double Y, double W, double H, double R, TColor Ring,
                   TColor Gap) {
  StrokeRoundRect(Img, X, Y, W, H, R, 2, Ring);
  StrokeRoundRect(Img, X + 2, Y + 2, W - 4, H - 4, std::max(R - 2, 0.0), 1, Gap);
}
