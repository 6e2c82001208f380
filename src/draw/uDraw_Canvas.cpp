// The surface's hand-over to a canvas and the one-line text routine: the parts of uDraw
// that need the toolkit's canvas.
#include "draw/uDraw.h"

void TAAImage::DrawTo(ui::TCanvas& Canvas, int X, int Y) const {
  // One opaque blit straight from the store: no temporary bitmap, no copy.
  Canvas.DrawPixels(X, Y, Width_, Height_, Store_.data(), Width_ * 4);
}

void DrawTextInRect(ui::TCanvas& Canvas, const ui::TRect& R, const std::string& Text,
                    ui::TAlignment Alignment, bool RightToLeft) {
  // Tab expansion and end ellipsis stay as the canvas has them.
  ui::TTextStyle style = Canvas.TextStyle;
  style.Alignment = Alignment;
  style.Layout = ui::tlCenter;
  style.SingleLine = true;
  style.Clipping = false;
  style.ShowPrefix = false;
  style.Wordbreak = false;
  style.RightToLeft = RightToLeft;
  Canvas.Brush.Style = ui::bsClear;
  Canvas.TextRect(R, Text, style);
}
