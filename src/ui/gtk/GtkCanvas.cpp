// The window canvas: the software rasterizer and Pango on one block's surface.
#include "ui/gtk/GtkCanvas.h"

namespace ui::gtk {

// Lets direct pixel writes and Cairo text alternate on one block's bytes. Drawing calls first pass
// through BeforeRasterizer or BeforeCairo, which hand the surface over only when the other side
// drew since the last handover. Fill, text, text, fill thus costs one mark-dirty and one flush.
TGtkCanvasTarget::TGtkCanvasTarget(TBlockSurface& Buffer, TTextEngine& Text)
    : TMemoryCanvasTarget(Buffer.Block().Pixels, Buffer.Block().Width, Buffer.Block().Rows,
                          {Buffer.Block().Left, Buffer.Block().Top}),
      buffer_(Buffer),
      text_(Text) {
  // cairoDrew_ starts false, so drawing still pending from before this target has to be flushed
  // here.
  cairo_surface_flush(buffer_.Surface());
}

// Text drawn last is flushed into the bytes before the target goes.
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

void TGtkCanvasTarget::FillRect(const TRect& R, TColor Color) {
  BeforeRasterizer();
  TMemoryCanvasTarget::FillRect(R, Color);
}

void TGtkCanvasTarget::Line(int X1, int Y1, int X2, int Y2, TColor Color) {
  BeforeRasterizer();
  TMemoryCanvasTarget::Line(X1, Y1, X2, Y2, Color);
}

void TGtkCanvasTarget::Blit(int X, int Y, int Width, int Height, const uint8_t* Bgrx,
                            int StrideBytes) {
  BeforeRasterizer();
  TMemoryCanvasTarget::Blit(X, Y, Width, Height, Bgrx, StrideBytes);
}

uint8_t* TGtkCanvasTarget::PixelsFor(const TRect& Area, ptrdiff_t& Stride) {
  uint8_t* pixels = TMemoryCanvasTarget::PixelsFor(Area, Stride);
  // Asked after the base call, so a null result leaves the flags alone. A pointer kept across a
  // text call must be fetched again, or the later writes go unannounced to Cairo.
  if (pixels) BeforeRasterizer();  // the caller writes the bytes as the rasterizer would
  return pixels;
}

TSize TGtkCanvasTarget::TextExtent(const std::string& Text, const TFont& Font) {
  return text_.Extent(Text, Font);
}

void TGtkCanvasTarget::TextOut(int X, int Y, const std::string& Text, const TFont& Font, bool Rtl) {
  if (Text.empty() || Clip_.IsEmpty()) return;
  BeforeCairo();
  cairo_t* cr = buffer_.Context();
  // The context belongs to the buffer, so this clip must not outlast the call.
  cairo_save(cr);
  cairo_rectangle(cr, Clip_.Left, Clip_.Top, Clip_.Width(), Clip_.Height());
  cairo_clip(cr);
  text_.Draw(cr, X, Y, Text, Font, Rtl);
  cairo_restore(cr);
}

void TGtkCanvasTarget::TextRect(const TRect& Box, const std::string& Text, const TFont& Font,
                                const TTextStyle& Style) {
  if (Text.empty() || Clip_.IsEmpty()) return;
  BeforeCairo();
  text_.DrawInRect(buffer_.Context(), Clip_, Box, Text, Font, Style);
}

}  // namespace ui::gtk
