// The plain values drawing is done with: fonts, pens, brushes, the layout of a text in a
// rectangle, and the 16-bit-per-channel image from which icons are made.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/Numeric.h"
#include "ui/Types.h"

namespace ui {

// A font. The face is never chosen by the program: every font uses the platform's default
// user-interface face (the system's message font on Windows).
struct TFont {
  int Height = 0;   // character height in device pixels; when 0, Size applies
  int Size = 9;     // points, converted at Screen->PixelsPerInch; used when Height is 0
  TFontStyles Style = 0;
  TColor Color = 0;  // black
  TFontQuality Quality = fqDefault;

  // Character height in device pixels at a pixel density: Height when set (either sign),
  // else Size * PixelsPerInch / 72 rounded half away from zero (the rule of Windows' MulDiv).
  int PixelHeight(int PixelsPerInch) const {
    if (Height != 0) return Height < 0 ? -Height : Height;
    const int64_t h = MulDivRound(Size, PixelsPerInch, 72);
    return int(h < 0 ? -h : h);
  }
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

// Straight-alpha image with four 16-bit channels a pixel (red, green, blue, alpha; 0..65535),
// rows top to bottom. Icons are made from it; each receiver converts it to its own format.
struct TRgba16Image {
  int Width = 0, Height = 0;
  std::vector<uint16_t> Data;  // Width * Height * 4 values
  void SetSize(int W, int H) { Width = W; Height = H; Data.assign(size_t(W) * H * 4, 0); }
  uint16_t* Pixel(int X, int Y) { return &Data[(size_t(Y) * Width + X) * 4]; }
  const uint16_t* Pixel(int X, int Y) const { return &Data[(size_t(Y) * Width + X) * 4]; }
};

}  // namespace ui
