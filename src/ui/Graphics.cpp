// Fonts, the canvas of a paint (coordinates translated by its origin, clipped) and the
// in-memory bitmap.
#include "ui/Graphics.h"

#include <cstdlib>

#include "ui/Backend.h"
#include "ui/Screen.h"
#include "ui/Internal.h"
#include "ui/Numeric.h"

namespace ui {

// Turns drawing calls in an element's own coordinates into calls on an ICanvasTarget, and gives an
// in-memory bitmap a canvas that works the same way. Each drawing call that goes ahead sets the
// canvas's clip on the target first, then adds the origin to the coordinates, so it does not
// depend on the clip left by an earlier call. Without a target, drawing does nothing, while text
// measuring falls back to a temporary canvas if there is a backend. Fonts reach the target with
// their height already worked out in pixels.
int PixelHeight(const TFont& Font) {
  // A negative height is the platform's way of asking for a character height; both signs
  // mean the same number of pixels.
  return Font.PixelHeight(Screen && HasBackend() ? Screen->PixelsPerInch() : 96);
}

// ---------------------------------------------------------------------------------------

TCanvas::TCanvas(ICanvasTarget* Target, TPoint Origin, TRect Clip)
    : Target_(Target), Origin_(Origin), Clip_(Clip) {}

namespace {
// Works on a copy, so the caller's font keeps its Size and still follows the screen's density.
// With Height 0 and Size 9 at 96 pixels per inch, the copy gets Height 9 * 96 / 72 = 12.
TFont Resolved(const TFont& F) {
  TFont r = F;
  r.Height = PixelHeight(F);
  return r;
}
}  // namespace

void TCanvas::Line(int X1, int Y1, int X2, int Y2) {
  // The pen moves even without a target, so a chain of LineTo calls keeps its position.
  PenPos_ = {X2, Y2};
  if (!Target_) return;
  Target_->SetClip(Clip_);
  Target_->Line(X1 + Origin_.X, Y1 + Origin_.Y, X2 + Origin_.X, Y2 + Origin_.Y, Pen.Color);
}

void TCanvas::MoveTo(int X, int Y) { PenPos_ = {X, Y}; }

void TCanvas::LineTo(int X, int Y) { Line(PenPos_.X, PenPos_.Y, X, Y); }

void TCanvas::FillRect(const TRect& R) {
  if (!Target_ || Brush.Style == bsClear) return;
  Target_->SetClip(Clip_);
  Target_->FillRect(R.Offset(Origin_.X, Origin_.Y), Brush.Color);
}

void TCanvas::Rectangle(const TRect& R) {
  if (!Target_ || R.IsEmpty()) return;
  Target_->SetClip(Clip_);
  const TRect t = R.Offset(Origin_.X, Origin_.Y);
  // The fill is inset by one pixel on each side, leaving the border to the four strips below; with
  // bsClear the interior keeps what was there.
  if (Brush.Style != bsClear)
    Target_->FillRect({t.Left + 1, t.Top + 1, t.Right - 1, t.Bottom - 1}, Brush.Color);
  // The frame lies inside r, one pixel wide, as a one-pixel pen draws it.
  Target_->FillRect({t.Left, t.Top, t.Right, t.Top + 1}, Pen.Color);
  Target_->FillRect({t.Left, t.Bottom - 1, t.Right, t.Bottom}, Pen.Color);
  Target_->FillRect({t.Left, t.Top, t.Left + 1, t.Bottom}, Pen.Color);
  Target_->FillRect({t.Right - 1, t.Top, t.Right, t.Bottom}, Pen.Color);
}

void TCanvas::Draw(int X, int Y, const TBitmap& Bitmap) {
  if (Bitmap.Width() <= 0 || Bitmap.Height() <= 0) return;
  DrawPixels(X, Y, Bitmap.Width(), Bitmap.Height(), Bitmap.Pixels(), Bitmap.Width() * 4);
}

void TCanvas::DrawPixels(int X, int Y, int Width, int Height, const uint8_t* Bgrx,
                         int StrideBytes) {
  if (!Target_ || !Bgrx || Width <= 0 || Height <= 0) return;
  Target_->SetClip(Clip_);
  Target_->Blit(X + Origin_.X, Y + Origin_.Y, Width, Height, Bgrx, StrideBytes);
}

uint8_t* TCanvas::Pixels(const TRect& Area, ptrdiff_t& Stride) {
  // Set before the early return, so a caller that gets null also gets a defined stride.
  Stride = 0;
  if (!Target_) return nullptr;
  Target_->SetClip(Clip_);
  return Target_->PixelsFor(Area.Offset(Origin_.X, Origin_.Y), Stride);
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  if (!Target_) return;
  Target_->SetClip(Clip_);
  Target_->TextOut(X + Origin_.X, Y + Origin_.Y, Text, Resolved(Font), TextStyle.RightToLeft);
}

int TCanvas::TextWidth(const std::string& Text) { return TextExtent(Text).Width; }
int TCanvas::TextHeight(const std::string& Text) { return TextExtent(Text).Height; }

TSize TCanvas::TextExtent(const std::string& Text) {
  if (Target_) return Target_->TextExtent(Text, Resolved(Font));
  if (!HasBackend()) return {};
  std::unique_ptr<TCanvas> measurer;
  return detail::IdleCanvas(measurer, Font).TextExtent(Text);
}

bool TCanvas::TextInk(const std::string& Text, TRect& Ink) {
  Ink = {};
  if (Target_) return Target_->TextInk(Text, Resolved(Font), Ink);
  if (!HasBackend()) return false;
  std::unique_ptr<TCanvas> measurer;
  return detail::IdleCanvas(measurer, Font).TextInk(Text, Ink);
}

void TCanvas::TextRect(const TRect& R, const std::string& Text, const TTextStyle& Style) {
  if (!Target_) return;
  Target_->SetClip(Clip_);
  Target_->TextRect(R.Offset(Origin_.X, Origin_.Y), Text, Resolved(Font), Style);
}

// ---------------------------------------------------------------------------------------

TBitmap::TBitmap() = default;
// Defined here because the header only forward-declares ICanvasTarget, which must be complete to
// be deleted. Members go in reverse order: canvas, target, then the pixels they refer to.
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int Width, int Height) {
  if (Width < 0) Width = 0;
  if (Height < 0) Height = 0;
  Width_ = Width;
  Height_ = Height;
  Pixels_.assign(size_t(Width) * size_t(Height) * 4, 0);
  // Every fourth byte from index 3 is alpha: a 2 by 1 bitmap has 8 bytes, and bytes 3 and 7 become
  // 255.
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
  // Moving the pointer leaves the target at the same address, so the canvas's raw pointer stays
  // valid. The old target is destroyed only now, when the canvas no longer points to it.
  Target_ = std::move(target);
}

TCanvas& TBitmap::Canvas() {
  // Canvas_ is null only until the first SetSize, so this call cannot wipe anything drawn through
  // it.
  if (!Canvas_) SetSize(Width_, Height_);
  return *Canvas_;
}

}  // namespace ui
