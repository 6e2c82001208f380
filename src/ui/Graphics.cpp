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
    : Target_(target), Origin_(origin), Clip_(clip) {}

namespace {
TFont Resolved(const TFont& f) {
  TFont r = f;
  r.Height = PixelHeight(f);
  return r;
}
}  // namespace

void TCanvas::Line(int x1, int y1, int x2, int y2) {
  PenPos_ = {x2, y2};
  if (!Target_) return;
  Target_->SetClip(Clip_);
  Target_->Line(x1 + Origin_.X, y1 + Origin_.Y, x2 + Origin_.X, y2 + Origin_.Y, Pen.Color);
}

void TCanvas::MoveTo(int x, int y) { PenPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y) { Line(PenPos_.X, PenPos_.Y, x, y); }

void TCanvas::FillRect(const TRect& r) {
  if (!Target_ || Brush.Style == bsClear) return;
  Target_->SetClip(Clip_);
  Target_->FillRect(r.Offset(Origin_.X, Origin_.Y), Brush.Color);
}

void TCanvas::Rectangle(const TRect& r) {
  if (!Target_ || r.IsEmpty()) return;
  Target_->SetClip(Clip_);
  const TRect t = r.Offset(Origin_.X, Origin_.Y);
  if (Brush.Style != bsClear)
    Target_->FillRect({t.Left + 1, t.Top + 1, t.Right - 1, t.Bottom - 1}, Brush.Color);
  // The frame lies inside r, one pixel wide, as a one-pixel pen draws it.
  Target_->FillRect({t.Left, t.Top, t.Right, t.Top + 1}, Pen.Color);
  Target_->FillRect({t.Left, t.Bottom - 1, t.Right, t.Bottom}, Pen.Color);
  Target_->FillRect({t.Left, t.Top, t.Left + 1, t.Bottom}, Pen.Color);
  Target_->FillRect({t.Right - 1, t.Top, t.Right, t.Bottom}, Pen.Color);
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return;
  DrawPixels(x, y, bitmap.Width(), bitmap.Height(), bitmap.Pixels(), bitmap.Width() * 4);
}

void TCanvas::DrawPixels(int x, int y, int width, int height, const uint8_t* bgrx,
                         int strideBytes) {
  if (!Target_ || !bgrx || width <= 0 || height <= 0) return;
  Target_->SetClip(Clip_);
  Target_->Blit(x + Origin_.X, y + Origin_.Y, width, height, bgrx, strideBytes);
}

uint8_t* TCanvas::Pixels(const TRect& Area, ptrdiff_t& Stride) {
  Stride = 0;
  if (!Target_) return nullptr;
  Target_->SetClip(Clip_);
  return Target_->PixelsFor(Area.Offset(Origin_.X, Origin_.Y), Stride);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (!Target_) return;
  Target_->SetClip(Clip_);
  Target_->TextOut(x + Origin_.X, y + Origin_.Y, text, Resolved(Font), TextStyle.RightToLeft);
}

int TCanvas::TextWidth(const std::string& text) { return TextExtent(text).Width; }
int TCanvas::TextHeight(const std::string& text) { return TextExtent(text).Height; }

TSize TCanvas::TextExtent(const std::string& text) {
  if (Target_) return Target_->TextExtent(text, Resolved(Font));
  if (!HasBackend()) return {};
  std::unique_ptr<TCanvas> measurer;
  return detail::IdleCanvas(measurer, Font).TextExtent(text);
}

void TCanvas::TextRect(const TRect& r, const std::string& text, const TTextStyle& style) {
  if (!Target_) return;
  Target_->SetClip(Clip_);
  Target_->TextRect(r.Offset(Origin_.X, Origin_.Y), text, Resolved(Font), style);
}

// ---------------------------------------------------------------------------------------

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  Width_ = width;
  Height_ = height;
  Pixels_.assign(size_t(width) * size_t(height) * 4, 0);
  for (size_t i = 3; i < Pixels_.size(); i += 4) Pixels_[i] = 255;
  // The buffer moved: the same canvas object is bound to it anew (references to it stay
  // good), keeping its font, pen and brush.
  auto target = HasBackend()
                    ? Backend().WindowSystem->CreateMemoryTarget(Pixels_.data(), Width_, Height_)
                    : std::make_unique<TMemoryCanvasTarget>(Pixels_.data(), Width_, Height_);
  TCanvas fresh(target.get(), TPoint{0, 0}, TRect{0, 0, Width_, Height_});
  if (Canvas_) {
    fresh.Font = Canvas_->Font;
    fresh.Pen = Canvas_->Pen;
    fresh.Brush = Canvas_->Brush;
    fresh.TextStyle = Canvas_->TextStyle;
    *Canvas_ = fresh;
  } else {
    Canvas_ = std::make_unique<TCanvas>(fresh);
  }
  Target_ = std::move(target);
}

TCanvas& TBitmap::Canvas() {
  if (!Canvas_) SetSize(Width_, Height_);
  return *Canvas_;
}

}  // namespace ui
