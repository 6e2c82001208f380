// The small system services: clock, sound, opening a web address, environment, the shell's
// folders, the executable's path and the command line.
#include "ui/win32/WinApi.h"
#include <shellapi.h>
#include <shlobj.h>

#include "ui/win32/WinBackend.h"
#include "ui/win32/WinText.h"

namespace ui::win32 {

TDateTime TWin32Backend::Now() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return EncodeDateTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

uint64_t TWin32Backend::TickCount() { return ::GetTickCount64(); }

void TWin32Backend::MessageBeep() { ::MessageBeep(0); }

bool TWin32Backend::OpenURL(const std::string& url) {
  if (!ui::IsWebAddress(url)) return false;
  HINSTANCE r = ShellExecuteW(nullptr, nullptr, Widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(r) > 32;
}

std::string TWin32Backend::GetEnvironmentVariable(const std::string& name) {
  std::wstring wname = Widen(name);
  std::wstring buf(256, L'\0');
  for (;;) {
    DWORD n = GetEnvironmentVariableW(wname.c_str(), buf.data(), DWORD(buf.size()));
    if (n == 0) return {};  // not set (or set to nothing)
    if (n < buf.size()) return Narrow(std::wstring_view(buf.data(), n));
    buf.resize(n);  // n is the size needed, terminator included
  }
}

std::string TWin32Backend::LocalAppDataFolder() {
  PWSTR path = nullptr;
  HRESULT hr = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path);
  TCoTaskMemory owned(path);
  if (FAILED(hr) || !path) return {};
  return Narrow(path);
}

std::string TWin32Backend::ExecutablePath() {
  // The path may be longer than MAX_PATH: grow until it fits with room for the terminator.
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
    if (n == 0) return {};
    if (n < buf.size()) return Narrow(std::wstring_view(buf.data(), n));
    if (buf.size() >= 32768 * 2) return {};
    buf.resize(buf.size() * 2);
  }
}

std::vector<std::string> TWin32Backend::CommandLineArgs() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  TLocalMemory owned(argv);
  std::vector<std::string> args;
  if (!argv) return args;
  for (int i = 1; i < argc; ++i) args.push_back(Narrow(argv[i]));
  return args;
}

int16_t TWin32Backend::GetAsyncKeyState(int virtualKey) { return ::GetAsyncKeyState(virtualKey); }

// The hook procedure's type is the system's HOOKPROC on x64 (same arguments, same result).
static_assert(sizeof(TKeyboardHookProc) == sizeof(HOOKPROC));
static_assert(sizeof(intptr_t) == sizeof(LRESULT) && sizeof(uintptr_t) == sizeof(WPARAM) &&
              sizeof(intptr_t) == sizeof(LPARAM));

THookHandle TWin32Backend::SetKeyboardHook(TKeyboardHookProc proc) {
  auto hookProc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void (*)()>(proc));
  HHOOK h = SetWindowsHookExW(WH_KEYBOARD_LL, hookProc, GetModuleHandleW(nullptr), 0);
  if (!h) return 0;
  hooks_.emplace(h, THookOwner(h));
  return reinterpret_cast<THookHandle>(h);
}

intptr_t TWin32Backend::CallNextKeyboardHook(THookHandle hook, int code, uintptr_t wParam,
                                             intptr_t lParam) {
  return CallNextHookEx(reinterpret_cast<HHOOK>(hook), code, WPARAM(wParam), LPARAM(lParam));
}

bool TWin32Backend::UnhookKeyboardHook(THookHandle hook) {
  auto it = hooks_.find(reinterpret_cast<HHOOK>(hook));
  if (it == hooks_.end()) return UnhookWindowsHookEx(reinterpret_cast<HHOOK>(hook)) != FALSE;
  HHOOK h = it->second.release();
  hooks_.erase(it);
  return UnhookWindowsHookEx(h) != FALSE;
}

}  // namespace ui::win32
