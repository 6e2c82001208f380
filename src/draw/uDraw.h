// The anti-aliased pixel surface every custom-drawn element paints through, the two colour
// blends used for state colours and gradients, and the one way a line of text is put in a
// rectangle. Colours are colour words (red in the low byte).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/Graphics.h"
#include "ui/Types.h"

// A channel value in [0, 2^51] rounded to the nearest integer, halves to even (the program's
// one rounding rule), without a call or a branch: once 2^52 is added no fraction bits
// remain, and the addition itself rounds that way.
inline double RoundChannel(double V) {
  constexpr double kShift = 4503599627370496.0;  // 2^52
  return (V + kShift) - kShift;
}

// The blending rule of every anti-aliased pixel: a channel moved from Old toward Target by
// Alpha, then rounded. Alpha 0 keeps Old and alpha 1 gives Target exactly, so for Alpha in
// [0, 1] no case needs to be set apart. V is double, or a type holding several doubles
// with the same arithmetic and a RoundChannel of its own, for loops that blend several
// pixels at once with the very same steps.
template <class V>
inline V BlendChannel(const V& Old, const V& Target, const V& Alpha) {
  return RoundChannel(Old + (Target - Old) * Alpha);
}

// One BGRX pixel in place under that rule (the fourth byte kept): an alpha of 0 or less,
// or NaN, leaves it, 1 or more writes the colour.
inline void BlendPixelBytes(uint8_t* P, ui::TColor Color, double Alpha) {
  if (!(Alpha > 0)) return;
  const int bgr[3] = {ui::BlueOf(Color), ui::GreenOf(Color), ui::RedOf(Color)};
  for (int c = 0; c < 3; ++c)
    P[c] = Alpha >= 1 ? uint8_t(bgr[c]) : uint8_t(BlendChannel<double>(P[c], bgr[c], Alpha));
}

// A contiguous BGRX store: 4 bytes a pixel (blue, green, red, fourth byte), rows top to
// bottom, each exactly Width * 4 bytes. Pixel (x, y) starts at byte (y * Width + x) * 4.
// The fills never touch the fourth byte; Clear and direct writers set it to 255.
class TAAImage {
 public:
  TAAImage(int AWidth, int AHeight);  // sizes below 1 become 1; pixels zeroed
  virtual ~TAAImage();
  TAAImage(const TAAImage&) = delete;
  TAAImage& operator=(const TAAImage&) = delete;

  int Width() const { return Width_; }
  int Height() const { return Height_; }
  uint8_t* Pixels() { return Store_.data(); }
  const uint8_t* Pixels() const { return Store_.data(); }

  void Clear(ui::TColor Color);
  void BlendPixel(int X, int Y, ui::TColor Color, double Alpha);
  void FillRoundRect(double X, double Y, double W, double H, double Radius, ui::TColor Color,
                     double Alpha);
  void FillCircle(double CX, double CY, double R, ui::TColor Color, double Alpha);
  // The same fill as FillRoundRect, pixel by pixel with no shortcut: the plain definition
  // the fast fill must match byte for byte.
  void FillRoundRectReference(double X, double Y, double W, double H, double Radius,
                              ui::TColor Color,
                              double Alpha);
  void CopyFrom(const TAAImage& Source);  // only between surfaces of the same size
  // The whole surface onto the canvas, opaque and unscaled, its top-left pixel at (X, Y).
  void DrawTo(ui::TCanvas& Canvas, int X, int Y) const;

 private:
  int Width_, Height_;
  std::vector<uint8_t> Store_;
};

// A + (B - A) * T channel by channel, rounded halves to even; T is clamped to [0, 1] and
// NaN counts as 0.
ui::TColor LerpColor(ui::TColor A, ui::TColor B, double T);
// Row I of a gradient over N rows from A (row 0) to B (row N - 1); rows outside take the
// nearer end, and N of 1 or less gives A.
ui::TColor GradientColor(ui::TColor A, ui::TColor B, int I, int N);

// One line of text in R in the canvas's current font and colour: vertically centred,
// aligned by Alignment, right-to-left reading when RightToLeft, transparent, not clipped.
void DrawTextInRect(ui::TCanvas& Canvas, const ui::TRect& R, const std::string& Text,
                    ui::TAlignment Alignment, bool RightToLeft);

// An anti-aliased band of width T along the inside of the rounded rectangle (X, Y, W, H)
// with corner radius R, over what the image holds.
void StrokeRoundRect(TAAImage& Img, double X, double Y, double W, double H, double R, double T,
                     ui::TColor Color);
// The keyboard focus ring inside the rounded rectangle (X, Y, W, H): a 2-pixel band of ring
// along its edge and a 1-pixel band of gap inside it, so the ring stands apart from any fill.
void DrawFocusRing(TAAImage& Img, double X, double Y, double W, double H, double R,
                   ui::TColor Ring, ui::TColor Gap);
