// Fonts, the canvas of a paint (coordinates translated by its origin, clipped) and the
// in-memory bitmap.
#include "ui/Graphics.h"

#include <cstdlib>

#include "ui/Backend.h"
#include "ui/Screen.h"
#include "ui/Internal.h"
#include "ui/Numeric.h"

namespace ui {

int PixelHeight(const TFont& Font) {
  // A negative height is the platform's way of asking for a character height; both signs
  // mean the same number of pixels.
  return Font.PixelHeight(Screen && HasBackend() ? Screen->PixelsPerInch() : 96);
}

// ---------------------------------------------------------------------------------------

TCanvas::TCanvas(ICanvasTarget* target, TPoint origin, TRect clip)
    : target_(target), origin_(origin), clip_(clip) {}

namespace {
TFont Resolved(const TFont& f) {
  TFont r = f;
  r.Height = PixelHeight(f);
  return r;
}
}  // namespace

void TCanvas::Line(int x1, int y1, int x2, int y2) {
  penPos_ = {x2, y2};
  if (!target_) return;
  target_->SetClip(clip_);
  target_->Line(x1 + origin_.X, y1 + origin_.Y, x2 + origin_.X, y2 + origin_.Y, Pen.Color);
}

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y) { Line(penPos_.X, penPos_.Y, x, y); }

void TCanvas::FillRect(const TRect& r) {
  if (!target_ || Brush.Style == bsClear) return;
  target_->SetClip(clip_);
  target_->FillRect(r.Offset(origin_.X, origin_.Y), Brush.Color);
}

void TCanvas::Rectangle(const TRect& r) {
  if (!target_ || r.IsEmpty()) return;
  target_->SetClip(clip_);
  const TRect t = r.Offset(origin_.X, origin_.Y);
  if (Brush.Style != bsClear)
    target_->FillRect({t.Left + 1, t.Top + 1, t.Right - 1, t.Bottom - 1}, Brush.Color);
  // The frame lies inside r, one pixel wide, as a one-pixel pen draws it.
  target_->FillRect({t.Left, t.Top, t.Right, t.Top + 1}, Pen.Color);
  target_->FillRect({t.Left, t.Bottom - 1, t.Right, t.Bottom}, Pen.Color);
  target_->FillRect({t.Left, t.Top, t.Left + 1, t.Bottom}, Pen.Color);
  target_->FillRect({t.Right - 1, t.Top, t.Right, t.Bottom}, Pen.Color);
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return;
  DrawPixels(x, y, bitmap.Width(), bitmap.Height(), bitmap.Pixels(), bitmap.Width() * 4);
}

void TCanvas::DrawPixels(int x, int y, int width, int height, const uint8_t* bgrx,
                         int strideBytes) {
  if (!target_ || !bgrx || width <= 0 || height <= 0) return;
  target_->SetClip(clip_);
  target_->Blit(x + origin_.X, y + origin_.Y, width, height, bgrx, strideBytes);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (!target_) return;
  target_->SetClip(clip_);
  target_->TextOut(x + origin_.X, y + origin_.Y, text, Resolved(Font), TextStyle.RightToLeft);
}

int TCanvas::TextWidth(const std::string& text) { return TextExtent(text).Width; }
int TCanvas::TextHeight(const std::string& text) { return TextExtent(text).Height; }

TSize TCanvas::TextExtent(const std::string& text) {
  if (target_) return target_->TextExtent(text, Resolved(Font));
  if (!HasBackend()) return {};
  std::unique_ptr<TCanvas> measurer;
  return detail::IdleCanvas(measurer, Font).TextExtent(text);
}

void TCanvas::TextRect(const TRect& r, const std::string& text, const TTextStyle& style) {
  if (!target_) return;
  target_->SetClip(clip_);
  target_->TextRect(r.Offset(origin_.X, origin_.Y), text, Resolved(Font), style);
}

// ---------------------------------------------------------------------------------------

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  width_ = width;
  height_ = height;
  pixels_.assign(size_t(width) * size_t(height) * 4, 0);
  for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
  // The buffer moved: the same canvas object is bound to it anew (references to it stay
  // good), keeping its font, pen and brush.
  auto target = HasBackend()
                    ? Backend().WindowSystem->CreateMemoryTarget(pixels_.data(), width_, height_)
                    : std::make_unique<TMemoryCanvasTarget>(pixels_.data(), width_, height_);
  TCanvas fresh(target.get(), TPoint{0, 0}, TRect{0, 0, width_, height_});
  if (canvas_) {
    fresh.Font = canvas_->Font;
    fresh.Pen = canvas_->Pen;
    fresh.Brush = canvas_->Brush;
    fresh.TextStyle = canvas_->TextStyle;
    *canvas_ = fresh;
  } else {
    canvas_ = std::make_unique<TCanvas>(fresh);
  }
  target_ = std::move(target);
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) SetSize(width_, height_);
  return *canvas_;
}

}  // namespace ui
