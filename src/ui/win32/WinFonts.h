// Fonts for the GDI canvas: the system's message-font face at a pixel height and style,
// created once per (height, style, quality) and kept for the life of the backend.
#pragma once
#include "ui/win32/WinApi.h"

#include <map>
#include <string>
#include <tuple>

#include "ui/Graphics.h"
#include "ui/win32/WinHandles.h"

namespace ui::win32 {

class TFontCache {
 public:
  TFontCache();
  HFONT Get(const TFont& Font);  // never null: falls back to the stock GUI font
  const std::wstring& Face() const { return face_; }
  // Selects an antialiased font into a memory DC for good, so that each paint's RestoreDC
  // selects it again rather than the DC's stock font: under Wine, selecting a font of the
  // default quality into a screen-compatible DC reads the X resources each time (from
  // disk, where the X server has none).
  void SettleDc(HDC Dc);

 private:
  std::wstring face_;
  std::map<std::tuple<int, int, int>, TFontHandle> fonts_;  // (pixel height, style, quality)
};

}  // namespace ui::win32
