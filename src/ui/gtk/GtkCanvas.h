// Canvas targets of the GTK backend. A window paints a block of rows at a time (GtkPresent.h),
// a Cairo image surface whose pixels are the same BGRX layout the toolkit's rasterizer writes
// (RGB24 is 0x00RRGGBB in host order: blue, green, red, unused on x86): fills, lines and
// blits go straight into those bytes, text goes through Pango on a Cairo context over them.
// Coordinates are the window's client pixels; nothing outside the block is drawn.
#pragma once
#include <cairo.h>

#include "ui/BackendCanvas.h"
#include "ui/gtk/GtkPresent.h"
#include "ui/gtk/GtkOwners.h"
#include "ui/gtk/GtkText.h"

namespace ui::gtk {

class TGtkCanvasTarget : public TMemoryCanvasTarget {
 public:
  TGtkCanvasTarget(TBlockSurface& Buffer, TTextEngine& Text);  // both not owned
  ~TGtkCanvasTarget() override;
  void FillRect(const TRect& R, TColor Color) override;
  void Line(int X1, int Y1, int X2, int Y2, TColor Color) override;
  void Blit(int X, int Y, int Width, int Height, const uint8_t* Bgrx, int StrideBytes) override;
  TSize TextExtent(const std::string& Text, const TFont& Font) override;
  bool TextInk(const std::string& Text, const TFont& Font, TRect& Ink) override {
    Ink = text_.Ink(Text, Font);
    return true;
  }
  void TextOut(int X, int Y, const std::string& Text, const TFont& Font, bool Rtl) override;
  void TextRect(const TRect& Box, const std::string& Text, const TFont& Font,
                const TTextStyle& Style) override;
  uint8_t* PixelsFor(const TRect& Area, ptrdiff_t& Stride) override;

 private:
  // Cairo may keep state about the surface's pixels: it is told when the rasterizer wrote
  // them, and it finishes its own drawing before the rasterizer writes again.
  void BeforeRasterizer();
  void BeforeCairo();

  TBlockSurface& buffer_;
  TTextEngine& text_;
  bool cairoDrew_ = false, rasterWrote_ = false;
};

// A TBitmap's canvas and the measuring canvas: the rasterizer on the caller's buffer, text
// measured by Pango (text drawn on a bitmap is ignored, as on every backend).
class TGtkMemoryTarget : public TMemoryCanvasTarget {
 public:
  TGtkMemoryTarget(uint8_t* Bgrx, int Width, int Height, TTextEngine& Text)
      : TMemoryCanvasTarget(Bgrx, Width, Height), text_(Text) {}
  TSize TextExtent(const std::string& Text, const TFont& Font) override {
    return text_.Extent(Text, Font);
  }
  bool TextInk(const std::string& Text, const TFont& Font, TRect& Ink) override {
    Ink = text_.Ink(Text, Font);
    return true;
  }

 private:
  TTextEngine& text_;  // not owned
};

}  // namespace ui::gtk
