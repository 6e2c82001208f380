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
  TGtkCanvasTarget(TBlockSurface& buffer, TTextEngine& text);  // both not owned
  ~TGtkCanvasTarget() override;
  void FillRect(const TRect& r, TColor color) override;
  void Line(int x1, int y1, int x2, int y2, TColor color) override;
  void Blit(int x, int y, int width, int height, const uint8_t* bgrx, int strideBytes) override;
  TSize TextExtent(const std::string& text, const TFont& font) override;
  void TextOut(int x, int y, const std::string& text, const TFont& font, bool rtl) override;
  void TextRect(const TRect& box, const std::string& text, const TFont& font,
                const TTextStyle& style) override;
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
  TGtkMemoryTarget(uint8_t* bgrx, int width, int height, TTextEngine& text)
      : TMemoryCanvasTarget(bgrx, width, height), text_(text) {}
  TSize TextExtent(const std::string& text, const TFont& font) override {
    return text_.Extent(text, font);
  }

 private:
  TTextEngine& text_;  // not owned
};

}  // namespace ui::gtk
