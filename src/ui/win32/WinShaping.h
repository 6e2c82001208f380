// The width of text that needs shaping (Arabic, Hebrew): measured through Uniscribe, which
// shapes and joins the letters the way drawing does. Plain GDI measurement sums the letters'
// isolated forms on some systems and then overstates such text.
#pragma once
#include "ui/win32/WinApi.h"

#include <optional>
#include <string>

namespace ui::win32 {

// Whether the text has characters of a script that joins or reorders (right-to-left scripts).
bool NeedsShaping(const std::wstring& Text);
// The shaped advance width of the text in the DC's current font; none when Uniscribe is
// not available or refuses.
std::optional<int> ShapedWidth(HDC Dc, const std::wstring& Text, bool Rtl);

}  // namespace ui::win32
