// Uniscribe is loaded by name from the system folder on first use, so that the executable
// links against nothing beyond the usual system libraries.
#include "ui/win32/WinShaping.h"

#include <usp10.h>

namespace ui::win32 {

namespace {

// Measures a run of text by having Uniscribe analyse it, reading the size from the analysis and
// then freeing it. The entry points are looked up once, on the first call of Uniscribe(), and
// shared by later measurements. If the module or one of its functions is absent, the pointers stay
// null and ShapedWidth returns no width.
struct TUniscribe {
  using TAnalyse = HRESULT(WINAPI*)(HDC, const void*, int, int, int, DWORD, int, SCRIPT_CONTROL*,
                                    SCRIPT_STATE*, const int*, SCRIPT_TABDEF*, const BYTE*,
                                    SCRIPT_STRING_ANALYSIS*);
  using TSize = const SIZE*(WINAPI*)(SCRIPT_STRING_ANALYSIS);
  using TFree = HRESULT(WINAPI*)(SCRIPT_STRING_ANALYSIS*);
  TAnalyse analyse = nullptr;
  TSize size = nullptr;
  TFree free = nullptr;

  TUniscribe() {
    HMODULE m = LoadLibraryExW(L"usp10.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!m) return;
    analyse = reinterpret_cast<TAnalyse>(reinterpret_cast<void (*)()>(GetProcAddress(m, "ScriptStringAnalyse")));
    size = reinterpret_cast<TSize>(reinterpret_cast<void (*)()>(GetProcAddress(m, "ScriptString_pSize")));
    free = reinterpret_cast<TFree>(reinterpret_cast<void (*)()>(GetProcAddress(m, "ScriptStringFree")));
  }
  bool Ready() const { return analyse && size && free; }
};

const TUniscribe& Uniscribe() {
  static const TUniscribe u;  // the module stays loaded for the life of the process
  return u;
}

}  // namespace

bool NeedsShaping(const std::wstring& Text) {
  for (wchar_t c : Text) {
    // The test is per UTF-16 unit: Hebrew alef, 0x05D0, falls in the first range, while characters
    // above 0xFFFF are surrogate pairs and match none.
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
      return true;
  }
  return false;
}

std::optional<int> ShapedWidth(HDC Dc, const std::wstring& Text, bool Rtl) {
  const TUniscribe& u = Uniscribe();
  if (!u.Ready() || Text.empty()) return std::nullopt;
  SCRIPT_STRING_ANALYSIS ssa = nullptr;
  SCRIPT_STATE state{};
  state.uBidiLevel = Rtl ? 1 : 0;
  int n = int(Text.size());
  // The glyph buffer has room for more glyphs than characters: 10 characters allow 31. The -1
  // marks the string as Unicode.
  HRESULT hr = u.analyse(Dc, Text.c_str(), n, n * 3 / 2 + 16, -1,
                         SSA_GLYPHS | SSA_FALLBACK | (Rtl ? SSA_RTL : 0), 0, nullptr, &state,
                         nullptr, nullptr, nullptr, &ssa);
  if (FAILED(hr) || !ssa) return std::nullopt;
  const SIZE* size = u.size(ssa);
  std::optional<int> width;
  // The SIZE belongs to the analysis, so the width is copied out before the free.
  if (size) width = int(size->cx);
  u.free(&ssa);
  return width;
}

}  // namespace ui::win32
