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
inline BITMAPINFO TopDownBgrxInfo(int Width, int Rows) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = Width;
  bmi.bmiHeader.biHeight = -Rows;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  return bmi;
}

class TGdiCanvasTarget : public ICanvasTarget {
 public:
  TGdiCanvasTarget(HDC Dc, TFontCache& Fonts);  // both not owned
  ~TGdiCanvasTarget() override;

  void SetClip(const TRect& Clip) override;
  void FillRect(const TRect& R, TColor Color) override;
  void Line(int X1, int Y1, int X2, int Y2, TColor Color) override;
  void Blit(int X, int Y, int Width, int Height, const uint8_t* Bgrx, int StrideBytes) override;
  TSize TextExtent(const std::string& Text, const TFont& Font) override;
  void TextOut(int X, int Y, const std::string& Text, const TFont& Font, bool Rtl) override;
  void TextRect(const TRect& Box, const std::string& Text, const TFont& Font,
                const TTextStyle& Style) override;

 private:
  static UINT DrawTextFlags(const TTextStyle& Style);  // DrawTextW's flags for a style
  void UseFont(const TFont& Font);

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
  TWin32MemoryTarget(uint8_t* Bgrx, int Width, int Height, TFontCache& Fonts);
  TSize TextExtent(const std::string& Text, const TFont& Font) override;

 private:
  TFontCache& fonts_;  // not owned
  TMemoryDc dc_;       // screen-compatible, for measuring only; made on first use
};

}  // namespace ui::win32
