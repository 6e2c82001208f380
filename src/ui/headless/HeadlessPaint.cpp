// Painting a window into a pixel buffer, with every visible text recorded under the fixed
// metrics documented in Headless.h.
#include "ui/headless/HeadlessPaint.h"

#include <algorithm>

#include "ui/Internal.h"
#include "ui/Screen.h"

namespace ui::headless {

// Paints into a pixel buffer of four bytes per pixel, with two ways of handling text.
// TRecordingTarget subtracts a fixed shift from shapes before passing them to the memory canvas,
// and keeps texts as records instead of drawing them. TScreenTarget draws each text as a
// repeatable pattern hashed from its content and font, so equal texts give equal patterns. Both
// place boxed text through PlaceText, and TPaintResult looks up pixels and records.
TRecordingTarget::TRecordingTarget(uint8_t* Bgrx, int Width, int Height, TPoint Shift)
    : TMemoryCanvasTarget(Bgrx, Width, Height), shift_(Shift) {}

void TRecordingTarget::SetClip(const TRect& Clip) {
  // Kept unshifted because Record tests texts against it before moving them.
  rawClip_ = Clip;
  TMemoryCanvasTarget::SetClip(Clip.Offset(-shift_.X, -shift_.Y));
}

void TRecordingTarget::FillRect(const TRect& R, TColor Color) {
  TMemoryCanvasTarget::FillRect(R.Offset(-shift_.X, -shift_.Y), Color);
}

void TRecordingTarget::Line(int X1, int Y1, int X2, int Y2, TColor Color) {
  TMemoryCanvasTarget::Line(X1 - shift_.X, Y1 - shift_.Y, X2 - shift_.X, Y2 - shift_.Y, Color);
}

void TRecordingTarget::Blit(int X, int Y, int Width, int Height, const uint8_t* Bgrx, int StrideBytes) {
  TMemoryCanvasTarget::Blit(X - shift_.X, Y - shift_.Y, Width, Height, Bgrx, StrideBytes);
}

uint8_t* TRecordingTarget::PixelsFor(const TRect& Area, ptrdiff_t& Stride) {
  return TMemoryCanvasTarget::PixelsFor(Area.Offset(-shift_.X, -shift_.Y), Stride);
}

// A zero width or height counts as one pixel here, since an empty rectangle could never meet the
// clip.
void TRecordingTarget::Record(TTextRecord Rec, const TSize& Extent) {
  // Only text that can show (meets the clip) is recorded.
  const TRect drawn = Bounds(Rec.Pos.X, Rec.Pos.Y, std::max(Extent.Width, 1), std::max(Extent.Height, 1));
  if (drawn.Intersect(rawClip_).IsEmpty()) return;
  // Box and Pos move into buffer coordinates together: with a shift of (10, 20), a text at (15,
  // 50) is recorded at (5, 30).
  Rec.Box = Rec.Box.Offset(-shift_.X, -shift_.Y);
  Rec.Pos = {Rec.Pos.X - shift_.X, Rec.Pos.Y - shift_.Y};
  texts_.push_back(std::move(Rec));
}

void TRecordingTarget::TextOut(int X, int Y, const std::string& Text, const TFont& Font, bool Rtl) {
  const TSize ext = TextExtent(Text, Font);
  TTextRecord rec;
  rec.Text = Text;
  rec.Box = Bounds(X, Y, ext.Width, ext.Height);
  rec.Pos = {X, Y};
  rec.Font = Font;
  rec.Font.Height = PixelHeight(Font);
  rec.Color = Font.Color;
  rec.RightToLeft = Rtl;
  rec.FromTextOut = true;
  rec.SingleLine = true;
  Record(std::move(rec), ext);
}

// Gives the text's top-left corner; left and top are the defaults. A text of width 40 centred in a
// box from 10 to 110 starts at 10 + 60 / 2 = 40. One wider than its box gets a negative margin and
// overhangs it.
TPoint PlaceText(const TRect& Box, TSize Ext, const TTextStyle& Style) {
  int x = Box.Left, y = Box.Top;
  if (Style.Alignment == taRightJustify) x = Box.Right - Ext.Width;
  else if (Style.Alignment == taCenter) x = Box.Left + (Box.Width() - Ext.Width) / 2;
  if (Style.Layout == tlCenter) y = Box.Top + (Box.Height() - Ext.Height) / 2;
  else if (Style.Layout == tlBottom) y = Box.Bottom - Ext.Height;
  return {x, y};
}

void TRecordingTarget::TextRect(const TRect& Box, const std::string& Text, const TFont& Font,
                                const TTextStyle& Style) {
  const TSize ext = TextExtent(Text, Font);
  const TPoint at = PlaceText(Box, ext, Style);
  const int x = at.X, y = at.Y;
  TTextRecord rec;
  rec.Text = Text;
  rec.Box = Box;
  rec.Pos = {x, y};
  rec.Font = Font;
  rec.Font.Height = PixelHeight(Font);
  rec.Color = Font.Color;
  rec.Alignment = Style.Alignment;
  rec.Layout = Style.Layout;
  rec.RightToLeft = Style.RightToLeft;
  rec.SingleLine = Style.SingleLine;
  rec.Clipping = Style.Clipping;
  rec.ShowPrefix = Style.ShowPrefix;
  rec.Wordbreak = Style.Wordbreak;
  // A clipped text shows only inside its box.
  TSize shown = ext;
  if (Style.Clipping) {
    const TRect vis = Bounds(x, y, ext.Width, ext.Height).Intersect(Box);
    // A clipped text that lies wholly outside its box leaves no record.
    if (vis.IsEmpty()) return;
  }
  Record(std::move(rec), shown);
}

TColor TPaintResult::PixelAt(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= Width || Y >= Height) return 0;
  // Rows follow each other without padding: at width 10, pixel (3, 2) starts at byte (2 * 10 + 3)
  // * 4 = 92.
  const uint8_t* p = &Pixels[(size_t(Y) * Width + X) * 4];
  return RGBToColor(p[2], p[1], p[0]);
}

// Returns the first exact match in recorded order, or null. The pointer leads into Texts, so it
// holds only while that vector lives unchanged.
const TTextRecord* TPaintResult::FindText(const std::string& Text) const {
  for (const auto& t : Texts)
    if (t.Text == Text) return &t;
  return nullptr;
}

}  // namespace ui::headless

namespace ui::headless {

namespace {
// The shifted copies of H make the result depend on the order of mixing, so x and y offsets are
// not interchangeable.
uint64_t Mix(uint64_t H, uint64_t V) {
  H ^= V + 0x9E3779B97F4A7C15ull + (H << 6) + (H >> 2);
  return H;
}
// Spreads differences across the whole word, because Stamp uses only the lowest two bits. The
// products wrap modulo 2^64, which unsigned arithmetic defines.
uint64_t Scramble(uint64_t Z) {  // splitmix64's finaliser
  Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
  Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
  return Z ^ (Z >> 31);
}
}  // namespace

TScreenTarget::TScreenTarget(uint8_t* Bgrx, int Width, int Height)
    : TMemoryCanvasTarget(Bgrx, Width, Height) {}

void TScreenTarget::Stamp(TPoint Pos, const std::string& Text, const TFont& Font, bool Rtl,
                          const TRect* Within) {
  const TSize ext = TextExtent(Text, Font);
  TRect area = Bounds(Pos.X, Pos.Y, ext.Width, ext.Height).Intersect(Clip_);
  if (Within) area = area.Intersect(*Within);
  // Keeps the pixel writes below inside the buffer, whatever clip or box was given.
  area = area.Intersect({0, 0, Width_, Height_});
  if (area.IsEmpty()) return;
  uint64_t key = 1469598103934665603ull;
  // The unsigned char keeps bytes from 0x80 up from being sign-extended into the key.
  for (unsigned char ch : Text) key = (key ^ ch) * 1099511628211ull;
  // Size, style, colour and direction enter the key too, so changing one of them alters the
  // pattern even where the text stays the same.
  key = Mix(key, uint64_t(PixelHeight(Font)));
  key = Mix(key, uint64_t(Font.Style));
  key = Mix(key, uint64_t(Font.Color));
  key = Mix(key, Rtl ? 1 : 0);
  const int bgr[3] = {BlueOf(Font.Color), GreenOf(Font.Color), RedOf(Font.Color)};
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      // The pattern is fixed to the text's own corner: a text drawn elsewhere differs.
      const uint64_t h = Scramble(Mix(Mix(key, uint64_t(x - Pos.X)), uint64_t(y - Pos.Y)));
      const int strength = int(h & 3);  // 0 (nothing), a quarter, a half, three quarters
      if (strength == 0) continue;
      uint8_t* p = Pixels_ + (size_t(y) * Width_ + x) * 4;
      // Moves each channel towards the font colour by strength quarters: from 100 to 200 at
      // strength 3 gives 100 + 300 / 4 = 175. The signed difference lets it darken as well, and
      // the fourth byte is left alone.
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] + (bgr[c] - p[c]) * strength / 4);
    }
  }
}

void TScreenTarget::TextOut(int X, int Y, const std::string& Text, const TFont& Font, bool Rtl) {
  Stamp({X, Y}, Text, Font, Rtl, nullptr);
}

void TScreenTarget::TextRect(const TRect& Box, const std::string& Text, const TFont& Font,
                             const TTextStyle& Style) {
  const TPoint at = PlaceText(Box, TextExtent(Text, Font), Style);
  // Without Clipping the null box lets the text spill past Box, up to the canvas clip.
  Stamp(at, Text, Font, Style.RightToLeft, Style.Clipping ? &Box : nullptr);
}

}  // namespace ui::headless
