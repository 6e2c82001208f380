// The one pair of conversion helpers: everything inside the toolkit is UTF-8.
#include "ui/win32/WinText.h"

#include "ui/win32/WinHandles.h"

namespace ui::win32 {

// Converts in two passes: the first call asks for the length, the second fills a string of exactly
// that size. Lengths are passed explicitly, so the input needs no terminator and none is counted
// in the result. Empty input or a failed first pass gives an empty string.
std::wstring Widen(std::string_view Utf8) {
  if (Utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), int(Utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), int(Utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view Utf16) {
  if (Utf16.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), int(Utf16.size()), nullptr, 0, nullptr,
                              nullptr);
  if (n <= 0) return {};
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), int(Utf16.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

std::string SystemMessage(DWORD Error) {
  wchar_t* text = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, Error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  TLocalMemory owned(text);
  if (n == 0 || !text) return "error " + std::to_string(Error);
  std::wstring_view v(text, n);
  // "Access is denied.\r\n" becomes "Access is denied": the full stop goes too, so the text can
  // sit inside a longer message.
  while (!v.empty() && (v.back() == L'\n' || v.back() == L'\r' || v.back() == L' ' || v.back() == L'.'))
    v.remove_suffix(1);
  return Narrow(v);
}

}  // namespace ui::win32
