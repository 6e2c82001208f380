// The surface's hand-over to a canvas and the one-line text routine: the parts of uDraw
// that need the toolkit's canvas.
#include "draw/uDraw.h"

void TAAImage::DrawTo(ui::TCanvas& canvas, int X, int Y) const {
  // One opaque blit straight from the store: no temporary bitmap, no copy.
  canvas.DrawPixels(X, Y, Width_, Height_, Store_.data(), Width_ * 4);
}

void DrawTextInRect(ui::TCanvas& canvas, const ui::TRect& R, const std::string& text,
                    ui::TAlignment alignment, bool rightToLeft) {
  // Tab expansion and end ellipsis stay as the canvas has them.
  ui::TTextStyle style = canvas.TextStyle;
  style.Alignment = alignment;
  style.Layout = ui::tlCenter;
  style.SingleLine = true;
  style.Clipping = false;
  style.ShowPrefix = false;
  style.Wordbreak = false;
  style.RightToLeft = rightToLeft;
  canvas.Brush.Style = ui::bsClear;
  canvas.TextRect(R, text, style);
}
