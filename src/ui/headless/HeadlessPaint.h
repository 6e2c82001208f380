// The canvas target of a headless paint: pixels through the software rasterizer, text
// recorded; shift moves target coordinates into the buffer (for painting a part).
#pragma once
#include <vector>

#include "ui/BackendCanvas.h"
#include "ui/headless/Headless.h"

namespace ui::headless {

class TRecordingTarget : public TMemoryCanvasTarget {
 public:
  TRecordingTarget(uint8_t* Bgrx, int Width, int Height, TPoint Shift);
  void SetClip(const TRect& Clip) override;
  void FillRect(const TRect& R, TColor Color) override;
  void Line(int X1, int Y1, int X2, int Y2, TColor Color) override;
  void Blit(int X, int Y, int Width, int Height, const uint8_t* Bgrx, int StrideBytes) override;
  void TextOut(int X, int Y, const std::string& Text, const TFont& Font, bool Rtl) override;
  void TextRect(const TRect& Box, const std::string& Text, const TFont& Font,
                const TTextStyle& Style) override;
  uint8_t* PixelsFor(const TRect& Area, ptrdiff_t& Stride) override;
  std::vector<TTextRecord> TakeTexts() { return std::move(texts_); }

 private:
  void Record(TTextRecord Rec, const TSize& Extent);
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
  TScreenTarget(uint8_t* Bgrx, int Width, int Height);
  void TextOut(int X, int Y, const std::string& Text, const TFont& Font, bool Rtl) override;
  void TextRect(const TRect& Box, const std::string& Text, const TFont& Font,
                const TTextStyle& Style) override;

 private:
  void Stamp(TPoint Pos, const std::string& Text, const TFont& Font, bool Rtl, const TRect* Within);
};

// Where a text of this extent lands in box under style (the fixed metrics' placement).
TPoint PlaceText(const TRect& Box, TSize Extent, const TTextStyle& Style);

}  // namespace ui::headless
