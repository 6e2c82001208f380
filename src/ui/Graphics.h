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
  TCanvas(ICanvasTarget* target, TPoint origin, TRect clip);  // clip in target coordinates

  TFont Font;
  TPen Pen;
  TBrush Brush;
  TTextStyle TextStyle;

  // One-pixel line in Pen.Color from (x1, y1) to (x2, y2), the end point itself not drawn.
  void Line(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // Fills r with Brush.Color (does nothing while Brush.Style is bsClear).
  void FillRect(const TRect& r);
  // Fills r with Brush.Color (unless bsClear) and outlines it with a one-pixel Pen.Color frame.
  void Rectangle(const TRect& r);
  // Puts the bitmap at (x, y), opaque and unscaled.
  void Draw(int x, int y, const TBitmap& bitmap);
  // Opaque, unscaled copy of a BGRX buffer (4 bytes a pixel: blue, green, red, ignored),
  // its top-left pixel at (x, y). strideBytes is the distance between two rows.
  void DrawPixels(int x, int y, int width, int height, const uint8_t* bgrx, int strideBytes);
  // The target's own BGRX pixels for Area (this canvas's coordinates, wholly inside the
  // clip), for a paint that composes them in place: Area's top-left pixel first, rows
  // Stride bytes apart, the fourth byte free. Null where the target has none to offer;
  // the paint then draws a copy with DrawPixels.
  uint8_t* Pixels(const TRect& Area, ptrdiff_t& Stride);

  void TextOut(int x, int y, const std::string& text);  // text's top-left corner at (x, y)
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);
  TSize TextExtent(const std::string& text);
  // Text laid out in r by style (alignment, vertical layout, reading direction...).
  void TextRect(const TRect& r, const std::string& text, const TTextStyle& style);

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

  void SetSize(int width, int height);  // contents become black (0, 0, 0, 255)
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
