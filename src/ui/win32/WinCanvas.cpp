// GDI drawing for window paints: stock DC pen and brush (no object per call), transparent
// text in the cached fonts, and blits of top-down 32-bit buffers.
#include "ui/win32/WinCanvas.h"

#include <cstring>

#include "ui/win32/WinShaping.h"
#include "ui/win32/WinText.h"

namespace ui::win32 {

static COLORREF ToColorRef(TColor c) { return COLORREF(c & 0xFFFFFF); }  // same byte order

TGdiCanvasTarget::TGdiCanvasTarget(HDC dc, TFontCache& fonts)
    : dc_(dc), fonts_(fonts), savedState_(SaveDC(dc)) {
  SetBkMode(dc_, TRANSPARENT);
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  SelectObject(dc_, GetStockObject(DC_PEN));
  SelectObject(dc_, GetStockObject(DC_BRUSH));
}

TGdiCanvasTarget::~TGdiCanvasTarget() {
  // Puts back the DC's clip, pen, brush and font as they were before the paint.
  if (savedState_) RestoreDC(dc_, savedState_);
}

void TGdiCanvasTarget::SetClip(const TRect& clip) {
  SelectClipRgn(dc_, nullptr);
  IntersectClipRect(dc_, clip.Left, clip.Top, clip.Right, clip.Bottom);
}

void TGdiCanvasTarget::FillRect(const TRect& r, TColor color) {
  if (r.IsEmpty()) return;
  SetDCBrushColor(dc_, ToColorRef(color));
  RECT rc{r.Left, r.Top, r.Right, r.Bottom};
  ::FillRect(dc_, &rc, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void TGdiCanvasTarget::Line(int x1, int y1, int x2, int y2, TColor color) {
  // A cosmetic one-pixel pen; LineTo leaves the end point undrawn, as the contract asks.
  SetDCPenColor(dc_, ToColorRef(color));
  MoveToEx(dc_, x1, y1, nullptr);
  LineTo(dc_, x2, y2);
}

void TGdiCanvasTarget::Blit(int x, int y, int width, int height, const uint8_t* bgrx,
                            int strideBytes) {
  if (width <= 0 || height <= 0 || !bgrx) return;
  const uint8_t* bits = bgrx;
  int rowPixels = strideBytes / 4;
  if (strideBytes % 4 != 0 || rowPixels < width) {
    scratch_.resize(size_t(width) * 4 * size_t(height));
    for (int row = 0; row < height; ++row)
      std::memcpy(&scratch_[size_t(row) * width * 4], bgrx + ptrdiff_t(row) * strideBytes,
                  size_t(width) * 4);
    bits = scratch_.data();
    rowPixels = width;
  }
  const BITMAPINFO bmi = TopDownBgrxInfo(rowPixels, height);
  SetDIBitsToDevice(dc_, x, y, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), bits, &bmi,
                    DIB_RGB_COLORS);
}

void TGdiCanvasTarget::UseFont(const TFont& font) {
  SelectObject(dc_, fonts_.Get(font));
  SetTextColor(dc_, ToColorRef(font.Color));
}

TSize TGdiCanvasTarget::TextExtent(const std::string& text, const TFont& font) {
  UseFont(font);
  std::wstring w = Widen(text);
  SIZE size{};
  if (w.empty()) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc_, &tm);
    return {0, int(tm.tmHeight)};
  }
  GetTextExtentPoint32W(dc_, w.c_str(), int(w.size()), &size);
  if (NeedsShaping(w)) {
    if (std::optional<int> shaped = ShapedWidth(dc_, w, true)) size.cx = *shaped;
  }
  return {int(size.cx), int(size.cy)};
}

void TGdiCanvasTarget::TextOut(int x, int y, const std::string& text, const TFont& font, bool rtl) {
  std::wstring w = Widen(text);
  if (w.empty()) return;
  UseFont(font);
  ExtTextOutW(dc_, x, y, rtl ? ETO_RTLREADING : 0, nullptr, w.c_str(), UINT(w.size()), nullptr);
}

UINT TGdiCanvasTarget::DrawTextFlags(const TTextStyle& style) {
  UINT flags = 0;
  switch (style.Alignment) {
    case taLeftJustify: flags |= DT_LEFT; break;
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
  }
  if (style.SingleLine) {
    flags |= DT_SINGLELINE;
    if (style.Layout == tlCenter) flags |= DT_VCENTER;
    if (style.Layout == tlBottom) flags |= DT_BOTTOM;
  }
  if (!style.Clipping) flags |= DT_NOCLIP;
  if (!style.ShowPrefix) flags |= DT_NOPREFIX;
  if (style.RightToLeft) flags |= DT_RTLREADING;
  if (style.Wordbreak && !style.SingleLine) flags |= DT_WORDBREAK;
  if (style.ExpandTabs) flags |= DT_EXPANDTABS;
  if (style.EndEllipsis) flags |= DT_END_ELLIPSIS;
  return flags;
}

void TGdiCanvasTarget::TextRect(const TRect& box, const std::string& text, const TFont& font,
                                const TTextStyle& style) {
  std::wstring w = Widen(text);
  if (w.empty()) return;
  UseFont(font);
  if (NeedsShaping(w) && !style.Wordbreak && !style.EndEllipsis && !style.ExpandTabs &&
      w.find_first_of(style.ShowPrefix ? L"\r\n&" : L"\r\n") == std::wstring::npos) {
    // One line of shaped text is placed by its shaped width: DrawTextW may align by the
    // letters' isolated widths, which puts joined text off centre or short of the edge.
    if (std::optional<int> shaped = ShapedWidth(dc_, w, style.RightToLeft)) {
      TEXTMETRICW tm{};
      GetTextMetricsW(dc_, &tm);
      int width = *shaped, height = int(tm.tmHeight);
      int x = style.Alignment == taLeftJustify    ? box.Left
              : style.Alignment == taRightJustify ? box.Right - width
                                                  : box.Left + (box.Width() - width) / 2;
      int y = style.Layout == tlTop      ? box.Top
              : style.Layout == tlBottom ? box.Bottom - height
                                         : box.Top + (box.Height() - height) / 2;
      RECT clip{box.Left, box.Top, box.Right, box.Bottom};
      UINT options = (style.RightToLeft ? ETO_RTLREADING : 0) | (style.Clipping ? ETO_CLIPPED : 0);
      ExtTextOutW(dc_, x, y, options, &clip, w.c_str(), UINT(w.size()), nullptr);
      return;
    }
  }
  UINT flags = DrawTextFlags(style);
  RECT rc{box.Left, box.Top, box.Right, box.Bottom};
  if (!style.SingleLine && style.Layout != tlTop) {
    // DrawTextW centres vertically only single lines: measure the block and place it.
    RECT calc = rc;
    DrawTextW(dc_, w.c_str(), int(w.size()), &calc, flags | DT_CALCRECT);
    int h = calc.bottom - calc.top;
    int room = box.Height() - h;
    rc.top += style.Layout == tlCenter ? room / 2 : room;
  }
  DrawTextW(dc_, w.c_str(), int(w.size()), &rc, flags);
}

}  // namespace ui::win32

namespace ui::win32 {

TWin32MemoryTarget::TWin32MemoryTarget(uint8_t* bgrx, int width, int height, TFontCache& fonts)
    : TMemoryCanvasTarget(bgrx, width, height), fonts_(fonts) {}

TSize TWin32MemoryTarget::TextExtent(const std::string& text, const TFont& font) {
  // Bitmaps are made for every custom-drawn paint and most never measure text: the DC
  // comes with the first measurement.
  if (!dc_) {
    dc_.reset(CreateCompatibleDC(nullptr));
    if (dc_) fonts_.SettleDc(dc_.get());
  }
  if (!dc_) return TMemoryCanvasTarget::TextExtent(text, font);
  TGdiCanvasTarget measure(dc_.get(), fonts_);
  return measure.TextExtent(text, font);
}

}  // namespace ui::win32
