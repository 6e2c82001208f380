// The anti-aliased pixel surface every custom-drawn element paints through, the two colour
// blends used for state colours and gradients, and the one way a line of text is put in a
// rectangle. Colours are colour words (red in the low byte).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/Graphics.h"
#include "ui/Types.h"

// A contiguous BGRX store: 4 bytes a pixel (blue, green, red, fourth byte), rows top to
// bottom, each exactly Width * 4 bytes. Pixel (x, y) starts at byte (y * Width + x) * 4.
// The fills never touch the fourth byte; Clear and direct writers set it to 255.
class TAAImage {
 public:
  TAAImage(int AWidth, int AHeight);  // sizes below 1 become 1; pixels zeroed
  virtual ~TAAImage();
  TAAImage(const TAAImage&) = delete;
  TAAImage& operator=(const TAAImage&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint8_t* Pixels() { return store_.data(); }
  const uint8_t* Pixels() const { return store_.data(); }

  void Clear(ui::TColor color);
  void BlendPixel(int X, int Y, ui::TColor color, double alpha);
  void FillRoundRect(double X, double Y, double W, double H, double radius, ui::TColor color,
                     double alpha);
  void FillCircle(double CX, double CY, double R, ui::TColor color, double alpha);
  void CopyFrom(const TAAImage& source);  // only between surfaces of the same size
  // The whole surface onto the canvas, opaque and unscaled, its top-left pixel at (X, Y).
  void DrawTo(ui::TCanvas& canvas, int X, int Y) const;

 private:
  int width_, height_;
  std::vector<uint8_t> store_;
};

ui::TColor LerpColor(ui::TColor A, ui::TColor B, double T);
ui::TColor GradientColor(ui::TColor A, ui::TColor B, int I, int N);

// One line of text in R in the canvas's current font and colour: vertically centred,
// aligned by Alignment, right-to-left reading when RightToLeft, transparent, not clipped.
void DrawTextInRect(ui::TCanvas& canvas, const ui::TRect& R, const std::string& text,
                    ui::TAlignment alignment, bool rightToLeft);
