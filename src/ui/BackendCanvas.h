// The backend's drawing surface: what a paint draws on (ICanvasTarget), and the software
// rasterizer over a BGRX buffer that bitmaps and the headless backend draw with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/GraphicsTypes.h"
#include "ui/Types.h"

namespace ui {

// What a paint draws on. Coordinates are device pixels of the target; every operation is
// limited to the current clip rectangle.
class ICanvasTarget {
 public:
  virtual ~ICanvasTarget() = default;
  virtual void SetClip(const TRect& Clip) = 0;
  virtual void FillRect(const TRect& R, TColor Color) = 0;
  // One-pixel line, the end point not drawn.
  virtual void Line(int X1, int Y1, int X2, int Y2, TColor Color) = 0;
  // Opaque copy of BGRX pixels (the fourth byte ignored) with its top-left at (X, Y).
  virtual void Blit(int X, int Y, int Width, int Height, const uint8_t* Bgrx, int StrideBytes) = 0;
  virtual TSize TextExtent(const std::string& Text, const TFont& Font) = 0;
  // Transparent text with its top-left corner at (X, Y); Rtl selects right-to-left reading.
  virtual void TextOut(int X, int Y, const std::string& Text, const TFont& Font, bool Rtl) = 0;
  // Transparent text laid out in box by style (alignment, layout, single line, clipping,
  // prefix processing, reading direction).
  virtual void TextRect(const TRect& Box, const std::string& Text, const TFont& Font,
                        const TTextStyle& Style) = 0;
  // The target's own BGRX pixels for Area (target coordinates), for a paint that composes
  // them in place rather than blitting a copy: the first byte is Area's top-left pixel, rows
  // Stride bytes apart, the fourth byte of each pixel free. Null where the target keeps no
  // pixels a paint may write (a device context) or Area is not wholly inside the clip.
  // The box a text's glyphs cover, antialiased edges included, from the top-left corner
  // TextOut draws it at; false where the target cannot tell (the caller then allows for
  // overhangs around the text's extent).
  virtual bool TextInk(const std::string& Text, const TFont& Font, TRect& Ink) {
    (void)Text;
    (void)Font;
    Ink = {};
    return false;
  }
  virtual uint8_t* PixelsFor(const TRect& Area, ptrdiff_t& Stride) {
    (void)Area;
    Stride = 0;
    return nullptr;
  }
};

// The software rasterizer behind memory targets (and the headless backend's windows):
// fills, lines and blits on a BGRX buffer; text operations do nothing here. The buffer may
// hold only a part of the target: origin is the target pixel its first byte holds, and
// nothing outside origin + width x height is drawn.
class TMemoryCanvasTarget : public ICanvasTarget {
 public:
  TMemoryCanvasTarget(uint8_t* Bgrx, int Width, int Height, TPoint Origin = {0, 0});
  void SetClip(const TRect& Clip) override;
  void FillRect(const TRect& R, TColor Color) override;
  void Line(int X1, int Y1, int X2, int Y2, TColor Color) override;
  void Blit(int X, int Y, int Width, int Height, const uint8_t* Bgrx, int StrideBytes) override;
  TSize TextExtent(const std::string& Text, const TFont& Font) override;
  void TextOut(int X, int Y, const std::string& Text, const TFont& Font, bool Rtl) override;
  void TextRect(const TRect& Box, const std::string& Text, const TFont& Font,
                const TTextStyle& Style) override;
  uint8_t* PixelsFor(const TRect& Area, ptrdiff_t& Stride) override;

 protected:
  // The buffer's byte for target pixel (X, Y), which must lie inside the buffer.
  uint8_t* PixelAt(int X, int Y) const {
    return Pixels_ + (size_t(Y - Origin_.Y) * size_t(Width_) + size_t(X - Origin_.X)) * 4;
  }
  TRect BufferRect() const { return {Origin_.X, Origin_.Y, Origin_.X + Width_, Origin_.Y + Height_}; }

  uint8_t* Pixels_;  // not owned
  int Width_, Height_;
  TPoint Origin_;
  TRect Clip_;
};

}  // namespace ui
