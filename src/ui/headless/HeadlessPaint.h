// The canvas target of a headless paint: pixels through the software rasterizer, text
// recorded; shift moves target coordinates into the buffer (for painting a part).
#pragma once
#include <vector>

#include "ui/BackendCanvas.h"
#include "ui/headless/Headless.h"

namespace ui::headless {

class TRecordingTarget : public TMemoryCanvasTarget {
 public:
  TRecordingTarget(uint8_t* bgrx, int width, int height, TPoint shift);
  void SetClip(const TRect& clip) override;
  void FillRect(const TRect& r, TColor color) override;
  void Line(int x1, int y1, int x2, int y2, TColor color) override;
  void Blit(int x, int y, int width, int height, const uint8_t* bgrx, int strideBytes) override;
  void TextOut(int x, int y, const std::string& text, const TFont& font, bool rtl) override;
  void TextRect(const TRect& box, const std::string& text, const TFont& font,
                const TTextStyle& style) override;
  uint8_t* PixelsFor(const TRect& Area, ptrdiff_t& Stride) override;
  std::vector<TTextRecord> TakeTexts() { return std::move(texts_); }

 private:
  void Record(TTextRecord rec, const TSize& extent);
  TPoint shift_;
  TRect rawClip_{};  // unshifted
  std::vector<TTextRecord> texts_;
};

// The canvas target of a window's screen (Session::Present): pixels as above, and each text
// as pixels too, since a screen shows texts rather than records them. A text becomes a
// pattern made from everything that tells two texts apart (the characters, the font, the
// colour, the direction and the place), blended over what is beneath it at three
// strengths, within the text's placed extent and the clip. So a text that goes stale, is
// cut by a repaint, or is drawn twice over the same background shows in the pixels.
class TScreenTarget : public TMemoryCanvasTarget {
 public:
  TScreenTarget(uint8_t* bgrx, int width, int height);
  void TextOut(int x, int y, const std::string& text, const TFont& font, bool rtl) override;
  void TextRect(const TRect& box, const std::string& text, const TFont& font,
                const TTextStyle& style) override;

 private:
  void Stamp(TPoint pos, const std::string& text, const TFont& font, bool rtl, const TRect* within);
};

// Where a text of this extent lands in box under style (the fixed metrics' placement).
TPoint PlaceText(const TRect& box, TSize extent, const TTextStyle& style);

}  // namespace ui::headless
