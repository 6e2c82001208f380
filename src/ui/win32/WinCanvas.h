// The canvas target of a window paint: GDI drawing on a device context (the window's back
// buffer, or its paint DC when it is not double-buffered). Coordinates are client pixels.
#pragma once
#include "ui/win32/WinApi.h"

#include <vector>

#include "ui/BackendCanvas.h"
#include "ui/win32/WinFonts.h"
#include "ui/win32/WinHandles.h"

namespace ui::win32 {

// The header of a 32-bit BGRX bitmap of width x rows pixels stored top row first, as every
// pixel buffer of the program is.
inline BITMAPINFO TopDownBgrxInfo(int width, int rows) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = width;
  bmi.bmiHeader.biHeight = -rows;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  return bmi;
}

class TGdiCanvasTarget : public ICanvasTarget {
 public:
  TGdiCanvasTarget(HDC dc, TFontCache& fonts);  // both not owned
  ~TGdiCanvasTarget() override;

  void SetClip(const TRect& clip) override;
  void FillRect(const TRect& r, TColor color) override;
  void Line(int x1, int y1, int x2, int y2, TColor color) override;
  void Blit(int x, int y, int width, int height, const uint8_t* bgrx, int strideBytes) override;
  TSize TextExtent(const std::string& text, const TFont& font) override;
  void TextOut(int x, int y, const std::string& text, const TFont& font, bool rtl) override;
  void TextRect(const TRect& box, const std::string& text, const TFont& font,
                const TTextStyle& style) override;

 private:
  static UINT DrawTextFlags(const TTextStyle& style);  // DrawTextW's flags for a style
  void UseFont(const TFont& font);

  HDC dc_;
  TFontCache& fonts_;
  int savedState_;
  std::vector<uint8_t> scratch_;  // rows repacked when a stride is not whole pixels
};

}  // namespace ui::win32

namespace ui::win32 {

// A TBitmap's canvas (and the canvas used for measuring outside a paint): pixels go to the
// caller's buffer through the software rasterizer, text is measured with the real fonts.
class TWin32MemoryTarget : public TMemoryCanvasTarget {
 public:
  TWin32MemoryTarget(uint8_t* bgrx, int width, int height, TFontCache& fonts);
  TSize TextExtent(const std::string& text, const TFont& font) override;

 private:
  TFontCache& fonts_;  // not owned
  TMemoryDc dc_;       // screen-compatible, for measuring only; made on first use
};

}  // namespace ui::win32
