// The font cache behind every text the GDI canvas draws or measures.
#include "ui/win32/WinFonts.h"

namespace ui::win32 {

// Settles on one face name at construction, then serves every request from a map that owns the
// fonts, so callers borrow the handles and must not delete them. SettleDc takes its font through
// the same lookup.
TFontCache::TFontCache() {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(ncm);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
    face_ = ncm.lfMessageFont.lfFaceName;
  if (face_.empty()) face_ = L"Segoe UI";
}

static BYTE QualityOf(TFontQuality Q) {
  switch (Q) {
    case fqAntialiased: return ANTIALIASED_QUALITY;
    case fqNonAntialiased: return NONANTIALIASED_QUALITY;
    case fqCleartype: return CLEARTYPE_QUALITY;
    case fqDefault: break;
  }
  return DEFAULT_QUALITY;
}

HFONT TFontCache::Get(const TFont& Font) {
  int height = PixelHeight(Font);
  // Every part of the font that varies below must be in this key, or a request would get a font
  // made for another.
  auto key = std::make_tuple(height, int(Font.Style), int(Font.Quality));
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();

  LOGFONTW lf{};
  lf.lfHeight = -height;  // negative: the character height, not the cell height
  lf.lfWeight = (Font.Style & fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (Font.Style & fsItalic) ? TRUE : FALSE;
  lf.lfUnderline = (Font.Style & fsUnderline) ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = QualityOf(Font.Quality);
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // The zeroed structure keeps its last character as the terminator.
  wcsncpy(lf.lfFaceName, face_.c_str(), LF_FACESIZE - 1);
  TFontHandle created(CreateFontIndirectW(&lf));
  // Not stored, so the next call tries again.
  if (!created) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Read before the move, which leaves created null.
  HFONT h = created.get();
  fonts_.emplace(key, std::move(created));
  return h;
}

void TFontCache::SettleDc(HDC Dc) {
  TFont font;
  font.Quality = fqAntialiased;
  SelectObject(Dc, Get(font));
}

}  // namespace ui::win32
