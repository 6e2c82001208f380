// Painting a window into a pixel buffer, with every visible text recorded under the fixed
// metrics documented in Headless.h.
#include "ui/headless/HeadlessPaint.h"

#include <algorithm>

#include "ui/Internal.h"
#include "ui/Screen.h"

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

uint8_t* TRecordingTarget::PixelsFor(const TRect& Area, ptrdiff_t& Stride) {
  return TMemoryCanvasTarget::PixelsFor(Area.Offset(-shift_.X, -shift_.Y), Stride);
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
  rec.Font.Height = PixelHeight(font);
  rec.Color = font.Color;
  rec.RightToLeft = rtl;
  rec.FromTextOut = true;
  rec.SingleLine = true;
  Record(std::move(rec), ext);
}

TPoint PlaceText(const TRect& box, TSize ext, const TTextStyle& style) {
  int x = box.Left, y = box.Top;
  if (style.Alignment == taRightJustify) x = box.Right - ext.Width;
  else if (style.Alignment == taCenter) x = box.Left + (box.Width() - ext.Width) / 2;
  if (style.Layout == tlCenter) y = box.Top + (box.Height() - ext.Height) / 2;
  else if (style.Layout == tlBottom) y = box.Bottom - ext.Height;
  return {x, y};
}

void TRecordingTarget::TextRect(const TRect& box, const std::string& text, const TFont& font,
                                const TTextStyle& style) {
  const TSize ext = TextExtent(text, font);
  const TPoint at = PlaceText(box, ext, style);
  const int x = at.X, y = at.Y;
  TTextRecord rec;
  rec.Text = text;
  rec.Box = box;
  rec.Pos = {x, y};
  rec.Font = font;
  rec.Font.Height = PixelHeight(font);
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

namespace ui::headless {

namespace {
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}
uint64_t Scramble(uint64_t z) {  // splitmix64's finaliser
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

TScreenTarget::TScreenTarget(uint8_t* bgrx, int width, int height)
    : TMemoryCanvasTarget(bgrx, width, height) {}

void TScreenTarget::Stamp(TPoint pos, const std::string& text, const TFont& font, bool rtl,
                          const TRect* within) {
  const TSize ext = TextExtent(text, font);
  TRect area = Bounds(pos.X, pos.Y, ext.Width, ext.Height).Intersect(Clip_);
  if (within) area = area.Intersect(*within);
  area = area.Intersect({0, 0, Width_, Height_});
  if (area.IsEmpty()) return;
  uint64_t key = 1469598103934665603ull;
  for (unsigned char ch : text) key = (key ^ ch) * 1099511628211ull;
  key = Mix(key, uint64_t(PixelHeight(font)));
  key = Mix(key, uint64_t(font.Style));
  key = Mix(key, uint64_t(font.Color));
  key = Mix(key, rtl ? 1 : 0);
  const int bgr[3] = {BlueOf(font.Color), GreenOf(font.Color), RedOf(font.Color)};
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      // The pattern is fixed to the text's own corner: a text drawn elsewhere differs.
      const uint64_t h = Scramble(Mix(Mix(key, uint64_t(x - pos.X)), uint64_t(y - pos.Y)));
      const int strength = int(h & 3);  // 0 (nothing), a quarter, a half, three quarters
      if (strength == 0) continue;
      uint8_t* p = Pixels_ + (size_t(y) * Width_ + x) * 4;
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] + (bgr[c] - p[c]) * strength / 4);
    }
  }
}

void TScreenTarget::TextOut(int x, int y, const std::string& text, const TFont& font, bool rtl) {
  Stamp({x, y}, text, font, rtl, nullptr);
}

void TScreenTarget::TextRect(const TRect& box, const std::string& text, const TFont& font,
                             const TTextStyle& style) {
  const TPoint at = PlaceText(box, TextExtent(text, font), style);
  Stamp(at, text, font, style.RightToLeft, style.Clipping ? &box : nullptr);
}

}  // namespace ui::headless
