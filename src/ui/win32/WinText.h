// UTF-8 <-> UTF-16 at the Win32 boundary, and the system's text for an error code.
#pragma once
#include "ui/win32/WinApi.h"

#include <string>
#include <string_view>

namespace ui::win32 {

std::wstring Widen(std::string_view Utf8);
std::string Narrow(std::wstring_view Utf16);
// The system's message for a Win32 error code, without the trailing line break.
std::string SystemMessage(DWORD Error);

}  // namespace ui::win32
