// Fonts, pens, brushes, the canvas every paint draws on, an in-memory bitmap, and the
// 16-bit-per-channel image from which icons are made.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/Types.h"

namespace ui {

class ICanvasTarget;

// A font. The face is never chosen by the program: every font uses the platform's default
// user-interface face (the system's message font on Windows).
struct TFont {
  int Height = 0;   // character height in device pixels; when 0, Size applies
  int Size = 9;     // points, converted at Screen->PixelsPerInch; used when Height is 0
  TFontStyles Style = 0;
  TColor Color = 0;  // black
  TFontQuality Quality = fqDefault;

  // Character height in device pixels: Height when set, else Size * ppi / 72 rounded half
  // away from zero (the rule of Windows' MulDiv).
  int PixelHeight() const;
  friend bool operator==(const TFont&, const TFont&) = default;
};

struct TPen {
  TColor Color = 0;
};

struct TBrush {
  TColor Color = 0xFFFFFF;
  TBrushStyle Style = bsSolid;
};

// How TCanvas::TextRect lays out one text.
struct TTextStyle {
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  bool SingleLine = false;
  bool Clipping = true;
  bool ExpandTabs = false;
  bool ShowPrefix = false;
  bool Wordbreak = false;
  bool RightToLeft = false;
  bool EndEllipsis = false;
};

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

  void TextOut(int x, int y, const std::string& text);  // text's top-left corner at (x, y)
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);
  TSize TextExtent(const std::string& text);
  // Text laid out in r by style (alignment, vertical layout, reading direction...).
  void TextRect(const TRect& r, const std::string& text, const TTextStyle& style);

  ICanvasTarget* Target() const { return target_; }
  TPoint Origin() const { return origin_; }
  TRect ClipRect() const { return clip_.Offset(-origin_.X, -origin_.Y); }  // in this canvas's own coordinates

 private:
  ICanvasTarget* target_ = nullptr;  // not owned
  TPoint origin_{};
  TRect clip_{};      // target coordinates
  TPoint penPos_{};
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
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint8_t* Pixels() { return pixels_.data(); }              // BGRX, rows top to bottom
  const uint8_t* Pixels() const { return pixels_.data(); }
  TCanvas& Canvas();

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  std::unique_ptr<ICanvasTarget> target_;
  std::unique_ptr<TCanvas> canvas_;
};

// Straight-alpha image with four 16-bit channels a pixel (red, green, blue, alpha; 0..65535),
// rows top to bottom. Icons are made from it; each receiver converts it to its own format.
struct TRgba16Image {
  int Width = 0, Height = 0;
  std::vector<uint16_t> Data;  // Width * Height * 4 values
  void SetSize(int w, int h) { Width = w; Height = h; Data.assign(size_t(w) * h * 4, 0); }
  uint16_t* Pixel(int x, int y) { return &Data[(size_t(y) * Width + x) * 4]; }
  const uint16_t* Pixel(int x, int y) const { return &Data[(size_t(y) * Width + x) * 4]; }
};

}  // namespace ui
