// The backend's drawing surface: what a paint draws on (ICanvasTarget), and the software
// rasterizer over a BGRX buffer that bitmaps and the headless backend draw with.
#pragma once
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
  virtual void SetClip(const TRect& clip) = 0;
  virtual void FillRect(const TRect& r, TColor color) = 0;
  // One-pixel line, the end point not drawn.
  virtual void Line(int x1, int y1, int x2, int y2, TColor color) = 0;
  // Opaque copy of BGRX pixels (the fourth byte ignored) with its top-left at (x, y).
  virtual void Blit(int x, int y, int width, int height, const uint8_t* bgrx, int strideBytes) = 0;
  virtual TSize TextExtent(const std::string& text, const TFont& font) = 0;
  // Transparent text with its top-left corner at (x, y); rtl selects right-to-left reading.
  virtual void TextOut(int x, int y, const std::string& text, const TFont& font, bool rtl) = 0;
  // Transparent text laid out in box by style (alignment, layout, single line, clipping,
  // prefix processing, reading direction).
  virtual void TextRect(const TRect& box, const std::string& text, const TFont& font,
                        const TTextStyle& style) = 0;
};

// The software rasterizer behind memory targets (and the headless backend's windows):
// fills, lines and blits on a BGRX buffer; text operations do nothing here.
class TMemoryCanvasTarget : public ICanvasTarget {
 public:
  TMemoryCanvasTarget(uint8_t* bgrx, int width, int height);
  void SetClip(const TRect& clip) override;
  void FillRect(const TRect& r, TColor color) override;
  void Line(int x1, int y1, int x2, int y2, TColor color) override;
  void Blit(int x, int y, int width, int height, const uint8_t* bgrx, int strideBytes) override;
  TSize TextExtent(const std::string& text, const TFont& font) override;
  void TextOut(int x, int y, const std::string& text, const TFont& font, bool rtl) override;
  void TextRect(const TRect& box, const std::string& text, const TFont& font,
                const TTextStyle& style) override;

 protected:
  uint8_t* Pixels_;  // not owned
  int Width_, Height_;
  TRect Clip_;
};

}  // namespace ui
