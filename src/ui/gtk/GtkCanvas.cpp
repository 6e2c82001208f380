// The window canvas: the software rasterizer and Pango on one block's surface.
#include "ui/gtk/GtkCanvas.h"

namespace ui::gtk {

TGtkCanvasTarget::TGtkCanvasTarget(TBlockSurface& buffer, TTextEngine& text)
    : TMemoryCanvasTarget(buffer.Block().Pixels, buffer.Block().Width, buffer.Block().Rows,
                          {buffer.Block().Left, buffer.Block().Top}),
      buffer_(buffer),
      text_(text) {
  cairo_surface_flush(buffer_.Surface());
}

TGtkCanvasTarget::~TGtkCanvasTarget() { BeforeRasterizer(); }

void TGtkCanvasTarget::BeforeRasterizer() {
  if (cairoDrew_) cairo_surface_flush(buffer_.Surface());
  cairoDrew_ = false;
  rasterWrote_ = true;
}

void TGtkCanvasTarget::BeforeCairo() {
  if (rasterWrote_) cairo_surface_mark_dirty(buffer_.Surface());
  rasterWrote_ = false;
  cairoDrew_ = true;
}

void TGtkCanvasTarget::FillRect(const TRect& r, TColor color) {
  BeforeRasterizer();
  TMemoryCanvasTarget::FillRect(r, color);
}

void TGtkCanvasTarget::Line(int x1, int y1, int x2, int y2, TColor color) {
  BeforeRasterizer();
  TMemoryCanvasTarget::Line(x1, y1, x2, y2, color);
}

void TGtkCanvasTarget::Blit(int x, int y, int width, int height, const uint8_t* bgrx,
                            int strideBytes) {
  BeforeRasterizer();
  TMemoryCanvasTarget::Blit(x, y, width, height, bgrx, strideBytes);
}

uint8_t* TGtkCanvasTarget::PixelsFor(const TRect& Area, ptrdiff_t& Stride) {
  uint8_t* pixels = TMemoryCanvasTarget::PixelsFor(Area, Stride);
  if (pixels) BeforeRasterizer();  // the caller writes the bytes as the rasterizer would
  return pixels;
}

TSize TGtkCanvasTarget::TextExtent(const std::string& text, const TFont& font) {
  return text_.Extent(text, font);
}

void TGtkCanvasTarget::TextOut(int x, int y, const std::string& text, const TFont& font, bool rtl) {
  if (text.empty() || Clip_.IsEmpty()) return;
  BeforeCairo();
  cairo_t* cr = buffer_.Context();
  cairo_save(cr);
  cairo_rectangle(cr, Clip_.Left, Clip_.Top, Clip_.Width(), Clip_.Height());
  cairo_clip(cr);
  text_.Draw(cr, x, y, text, font, rtl);
  cairo_restore(cr);
}

void TGtkCanvasTarget::TextRect(const TRect& box, const std::string& text, const TFont& font,
                                const TTextStyle& style) {
  if (text.empty() || Clip_.IsEmpty()) return;
  BeforeCairo();
  text_.DrawInRect(buffer_.Context(), Clip_, box, text, font, style);
}

}  // namespace ui::gtk
