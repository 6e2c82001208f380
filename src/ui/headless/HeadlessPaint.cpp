// Painting a window into a pixel buffer, with every visible text recorded under the fixed
// metrics documented in Headless.h.
#include "ui/headless/HeadlessPaint.h"

#include <algorithm>

#include "ui/Internal.h"

namespace ui::headless {

TRecordingTarget::TRecordingTarget(uint8_t* bgrx, int width, int height, TPoint shift)
    : TMemoryCanvasTarget(bgrx, width, height), shift_(shift) {}

void TRecordingTarget::SetClip(const TRect& clip) {
  rawClip_ = clip;
  TMemoryCanvasTarget::SetClip(clip.Offset(-shift_.X, -shift_.Y));
}

void TRecordingTarget::FillRect(const TRect& r, TColor color) {
  TMemoryCanvasTarget::FillRect(r.Offset(-shift_.X, -shift_.Y), color);
}

void TRecordingTarget::Line(int x1, int y1, int x2, int y2, TColor color) {
  TMemoryCanvasTarget::Line(x1 - shift_.X, y1 - shift_.Y, x2 - shift_.X, y2 - shift_.Y, color);
}

void TRecordingTarget::Blit(int x, int y, int width, int height, const uint8_t* bgrx, int strideBytes) {
  TMemoryCanvasTarget::Blit(x - shift_.X, y - shift_.Y, width, height, bgrx, strideBytes);
}

void TRecordingTarget::Record(TTextRecord rec, const TSize& extent) {
  // Only text that can show (meets the clip) is recorded.
  const TRect drawn = Bounds(rec.Pos.X, rec.Pos.Y, std::max(extent.Width, 1), std::max(extent.Height, 1));
  if (drawn.Intersect(rawClip_).IsEmpty()) return;
  rec.Box = rec.Box.Offset(-shift_.X, -shift_.Y);
  rec.Pos = {rec.Pos.X - shift_.X, rec.Pos.Y - shift_.Y};
  texts_.push_back(std::move(rec));
}

void TRecordingTarget::TextOut(int x, int y, const std::string& text, const TFont& font, bool rtl) {
  const TSize ext = TextExtent(text, font);
  TTextRecord rec;
  rec.Text = text;
  rec.Box = Bounds(x, y, ext.Width, ext.Height);
  rec.Pos = {x, y};
  rec.Font = font;
  rec.Font.Height = font.PixelHeight();
  rec.Color = font.Color;
  rec.RightToLeft = rtl;
  rec.FromTextOut = true;
  rec.SingleLine = true;
  Record(std::move(rec), ext);
}

void TRecordingTarget::TextRect(const TRect& box, const std::string& text, const TFont& font,
                                const TTextStyle& style) {
  const TSize ext = TextExtent(text, font);
  int x = box.Left, y = box.Top;
  if (style.Alignment == taRightJustify) x = box.Right - ext.Width;
  else if (style.Alignment == taCenter) x = box.Left + (box.Width() - ext.Width) / 2;
  if (style.Layout == tlCenter) y = box.Top + (box.Height() - ext.Height) / 2;
  else if (style.Layout == tlBottom) y = box.Bottom - ext.Height;
  TTextRecord rec;
  rec.Text = text;
  rec.Box = box;
  rec.Pos = {x, y};
  rec.Font = font;
  rec.Font.Height = font.PixelHeight();
  rec.Color = font.Color;
  rec.Alignment = style.Alignment;
  rec.Layout = style.Layout;
  rec.RightToLeft = style.RightToLeft;
  rec.SingleLine = style.SingleLine;
  rec.Clipping = style.Clipping;
  rec.ShowPrefix = style.ShowPrefix;
  rec.Wordbreak = style.Wordbreak;
  // A clipped text shows only inside its box.
  TSize shown = ext;
  if (style.Clipping) {
    const TRect vis = Bounds(x, y, ext.Width, ext.Height).Intersect(box);
    if (vis.IsEmpty()) return;
  }
  Record(std::move(rec), shown);
}

TColor TPaintResult::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
  const uint8_t* p = &Pixels[(size_t(y) * Width + x) * 4];
  return RGBToColor(p[2], p[1], p[0]);
}

const TTextRecord* TPaintResult::FindText(const std::string& text) const {
  for (const auto& t : Texts)
    if (t.Text == text) return &t;
  return nullptr;
}

}  // namespace ui::headless
