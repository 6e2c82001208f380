// The canvas every paint draws on and an in-memory bitmap (fonts, pens, brushes and images,
// the values they draw with, are in GraphicsTypes.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/GraphicsTypes.h"
#include "ui/Types.h"

namespace ui {

class ICanvasTarget;

class TBitmap;

// The drawing surface of one paint. Coordinates are those of the element being painted
// (a form's client area, or a control's own box); the toolkit sets the origin and the clip.
// Text is always drawn on a transparent background, whatever the brush.
class TCanvas {
 public:
  TCanvas() = default;
  TCanvas(ICanvasTarget* Target, TPoint Origin, TRect Clip);  // clip in target coordinates

  TFont Font;
  TPen Pen;
  TBrush Brush;
  TTextStyle TextStyle;

  // One-pixel line in Pen.Color from (X1, Y1) to (X2, Y2), the end point itself not drawn.
  void Line(int X1, int Y1, int X2, int Y2);
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  // Fills R with Brush.Color (does nothing while Brush.Style is bsClear).
  void FillRect(const TRect& R);
  // Fills R with Brush.Color (unless bsClear) and outlines it with a one-pixel Pen.Color frame.
  void Rectangle(const TRect& R);
  // Puts the bitmap at (X, Y), opaque and unscaled.
  void Draw(int X, int Y, const TBitmap& Bitmap);
  // Opaque, unscaled copy of a BGRX buffer (4 bytes a pixel: blue, green, red, ignored),
  // its top-left pixel at (X, Y). StrideBytes is the distance between two rows.
  void DrawPixels(int X, int Y, int Width, int Height, const uint8_t* Bgrx, int StrideBytes);
  // The target's own BGRX pixels for Area (this canvas's coordinates, wholly inside the
  // clip), for a paint that composes them in place: Area's top-left pixel first, rows
  // Stride bytes apart, the fourth byte free. Null where the target has none to offer;
  // the paint then draws a copy with DrawPixels.
  uint8_t* Pixels(const TRect& Area, ptrdiff_t& Stride);

  void TextOut(int X, int Y, const std::string& Text);  // text's top-left corner at (X, Y)
  int TextWidth(const std::string& Text);
  int TextHeight(const std::string& Text);
  TSize TextExtent(const std::string& Text);
  // The box Text's glyphs cover in the current font, from the corner TextOut puts at
  // (0, 0); false where the target cannot tell.
  bool TextInk(const std::string& Text, TRect& Ink);
  // Text laid out in R by style (alignment, vertical layout, reading direction...).
  void TextRect(const TRect& R, const std::string& Text, const TTextStyle& Style);

  ICanvasTarget* Target() const { return Target_; }
  TPoint Origin() const { return Origin_; }
  TRect ClipRect() const { return Clip_.Offset(-Origin_.X, -Origin_.Y); }  // in this canvas's own coordinates

 private:
  ICanvasTarget* Target_ = nullptr;  // not owned
  TPoint Origin_{};
  TRect Clip_{};      // target coordinates
  TPoint PenPos_{};
};

// An in-memory BGRX bitmap with a canvas of its own (lines, fills and blits; text drawn
// on a bitmap canvas is ignored). Drawing it on a canvas is one opaque blit.
class TBitmap {
 public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  void SetSize(int Width, int Height);  // contents become black (0, 0, 0, 255)
  int Width() const { return Width_; }
  int Height() const { return Height_; }
  uint8_t* Pixels() { return Pixels_.data(); }              // BGRX, rows top to bottom
  const uint8_t* Pixels() const { return Pixels_.data(); }
  TCanvas& Canvas();

 private:
  int Width_ = 0, Height_ = 0;
  std::vector<uint8_t> Pixels_;
  std::unique_ptr<ICanvasTarget> Target_;
  std::unique_ptr<TCanvas> Canvas_;
};

// The font's character height in device pixels at the screen's pixel density (96 without
// a backend).
int PixelHeight(const TFont& Font);

}  // namespace ui
