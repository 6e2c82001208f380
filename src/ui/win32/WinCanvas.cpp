// GDI drawing for window paints: stock DC pen and brush (no object per call), transparent
// text in the cached fonts, and blits of top-down 32-bit buffers.
#include "ui/win32/WinCanvas.h"

#include <cstring>

#include "ui/win32/WinShaping.h"
#include "ui/win32/WinText.h"

namespace ui::win32 {

static COLORREF ToColorRef(TColor C) { return COLORREF(C & 0xFFFFFF); }  // same byte order

TGdiCanvasTarget::TGdiCanvasTarget(HDC Dc, TFontCache& Fonts)
    : dc_(Dc), fonts_(Fonts), savedState_(SaveDC(Dc)) {
  SetBkMode(dc_, TRANSPARENT);
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  SelectObject(dc_, GetStockObject(DC_PEN));
  SelectObject(dc_, GetStockObject(DC_BRUSH));
}

TGdiCanvasTarget::~TGdiCanvasTarget() {
  // Puts back the DC's clip, pen, brush and font as they were before the paint.
  if (savedState_) RestoreDC(dc_, savedState_);
}

void TGdiCanvasTarget::SetClip(const TRect& Clip) {
  SelectClipRgn(dc_, nullptr);
  IntersectClipRect(dc_, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
}

void TGdiCanvasTarget::FillRect(const TRect& R, TColor Color) {
  if (R.IsEmpty()) return;
  SetDCBrushColor(dc_, ToColorRef(Color));
  RECT rc{R.Left, R.Top, R.Right, R.Bottom};
  ::FillRect(dc_, &rc, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void TGdiCanvasTarget::Line(int X1, int Y1, int X2, int Y2, TColor Color) {
  // A cosmetic one-pixel pen; LineTo leaves the end point undrawn, as the contract asks.
  SetDCPenColor(dc_, ToColorRef(Color));
  MoveToEx(dc_, X1, Y1, nullptr);
  LineTo(dc_, X2, Y2);
}

void TGdiCanvasTarget::Blit(int X, int Y, int Width, int Height, const uint8_t* Bgrx,
                            int StrideBytes) {
  if (Width <= 0 || Height <= 0 || !Bgrx) return;
  const uint8_t* bits = Bgrx;
  int rowPixels = StrideBytes / 4;
  if (StrideBytes % 4 != 0 || rowPixels < Width) {
    scratch_.resize(size_t(Width) * 4 * size_t(Height));
    for (int row = 0; row < Height; ++row)
      std::memcpy(&scratch_[size_t(row) * Width * 4], Bgrx + ptrdiff_t(row) * StrideBytes,
                  size_t(Width) * 4);
    bits = scratch_.data();
    rowPixels = Width;
  }
  const BITMAPINFO bmi = TopDownBgrxInfo(rowPixels, Height);
  SetDIBitsToDevice(dc_, X, Y, DWORD(Width), DWORD(Height), 0, 0, 0, UINT(Height), bits, &bmi,
                    DIB_RGB_COLORS);
}

void TGdiCanvasTarget::UseFont(const TFont& Font) {
  SelectObject(dc_, fonts_.Get(Font));
  SetTextColor(dc_, ToColorRef(Font.Color));
}

TSize TGdiCanvasTarget::TextExtent(const std::string& Text, const TFont& Font) {
  UseFont(Font);
  std::wstring w = Widen(Text);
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

void TGdiCanvasTarget::TextOut(int X, int Y, const std::string& Text, const TFont& Font, bool Rtl) {
  std::wstring w = Widen(Text);
  if (w.empty()) return;
  UseFont(Font);
  ExtTextOutW(dc_, X, Y, Rtl ? ETO_RTLREADING : 0, nullptr, w.c_str(), UINT(w.size()), nullptr);
}

UINT TGdiCanvasTarget::DrawTextFlags(const TTextStyle& Style) {
  UINT flags = 0;
  switch (Style.Alignment) {
    case taLeftJustify: flags |= DT_LEFT; break;
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
  }
  if (Style.SingleLine) {
    flags |= DT_SINGLELINE;
    if (Style.Layout == tlCenter) flags |= DT_VCENTER;
    if (Style.Layout == tlBottom) flags |= DT_BOTTOM;
  }
  if (!Style.Clipping) flags |= DT_NOCLIP;
  if (!Style.ShowPrefix) flags |= DT_NOPREFIX;
  if (Style.RightToLeft) flags |= DT_RTLREADING;
  if (Style.Wordbreak && !Style.SingleLine) flags |= DT_WORDBREAK;
  if (Style.ExpandTabs) flags |= DT_EXPANDTABS;
  if (Style.EndEllipsis) flags |= DT_END_ELLIPSIS;
  return flags;
}

void TGdiCanvasTarget::TextRect(const TRect& Box, const std::string& Text, const TFont& Font,
                                const TTextStyle& Style) {
  std::wstring w = Widen(Text);
  if (w.empty()) return;
  UseFont(Font);
  if (NeedsShaping(w) && !Style.Wordbreak && !Style.EndEllipsis && !Style.ExpandTabs &&
      w.find_first_of(Style.ShowPrefix ? L"\r\n&" : L"\r\n") == std::wstring::npos) {
    // One line of shaped text is placed by its shaped width: DrawTextW may align by the
    // letters' isolated widths, which puts joined text off centre or short of the edge.
    if (std::optional<int> shaped = ShapedWidth(dc_, w, Style.RightToLeft)) {
      TEXTMETRICW tm{};
      GetTextMetricsW(dc_, &tm);
      int width = *shaped, height = int(tm.tmHeight);
      int x = Style.Alignment == taLeftJustify    ? Box.Left
              : Style.Alignment == taRightJustify ? Box.Right - width
                                                  : Box.Left + (Box.Width() - width) / 2;
      int y = Style.Layout == tlTop      ? Box.Top
              : Style.Layout == tlBottom ? Box.Bottom - height
                                         : Box.Top + (Box.Height() - height) / 2;
      RECT clip{Box.Left, Box.Top, Box.Right, Box.Bottom};
      UINT options = (Style.RightToLeft ? ETO_RTLREADING : 0) | (Style.Clipping ? ETO_CLIPPED : 0);
      ExtTextOutW(dc_, x, y, options, &clip, w.c_str(), UINT(w.size()), nullptr);
      return;
    }
  }
  UINT flags = DrawTextFlags(Style);
  RECT rc{Box.Left, Box.Top, Box.Right, Box.Bottom};
  if (!Style.SingleLine && Style.Layout != tlTop) {
    // DrawTextW centres vertically only single lines: measure the block and place it.
    RECT calc = rc;
    DrawTextW(dc_, w.c_str(), int(w.size()), &calc, flags | DT_CALCRECT);
    int h = calc.bottom - calc.top;
    int room = Box.Height() - h;
    rc.top += Style.Layout == tlCenter ? room / 2 : room;
  }
  DrawTextW(dc_, w.c_str(), int(w.size()), &rc, flags);
}

}  // namespace ui::win32

namespace ui::win32 {

TWin32MemoryTarget::TWin32MemoryTarget(uint8_t* Bgrx, int Width, int Height, TFontCache& Fonts)
    : TMemoryCanvasTarget(Bgrx, Width, Height), fonts_(Fonts) {}

TSize TWin32MemoryTarget::TextExtent(const std::string& Text, const TFont& Font) {
  // Bitmaps are made for every custom-drawn paint and most never measure text: the DC
  // comes with the first measurement.
  if (!dc_) {
    dc_.reset(CreateCompatibleDC(nullptr));
    if (dc_) fonts_.SettleDc(dc_.get());
  }
  if (!dc_) return TMemoryCanvasTarget::TextExtent(Text, Font);
  TGdiCanvasTarget measure(dc_.get(), fonts_);
  return measure.TextExtent(Text, Font);
}

}  // namespace ui::win32
