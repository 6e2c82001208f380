// The small system services: the clock (local, UTC, the user's time format); the environment (variables, the shell's folders,
// the executable's path and the command line); the shell (sound, opening a web address).
#include "ui/win32/WinApi.h"
#include <shellapi.h>
#include <shlobj.h>

#include "ui/Services.h"
#include "ui/win32/WinBackend.h"
#include "ui/win32/WinHandles.h"
#include "ui/win32/WinText.h"

namespace ui::win32 {

namespace {

class TWin32Clock : public IClock {
 public:
  TDateTime Now() override {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return EncodeDateTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
                          t.wMilliseconds);
  }
  uint64_t TickCount() override { return ::GetTickCount64(); }
  uint64_t AwakeTickCount() override {
    // In 100 ns units, without the time spent asleep (Windows 7 on).
    ULONGLONG unbiased = 0;
    if (QueryUnbiasedInterruptTime(&unbiased)) return unbiased / 10000;
    return ::GetTickCount64();
  }
  TDateTime UtcNow() override {
    FILETIME ft{};
    GetSystemTimeAsFileTime(&ft);
    // 100-nanosecond steps since 1601-01-01; that day is 109205 days before 1899-12-30.
    const uint64_t steps = (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return double(steps / 10000) / (kSecondsPerDay * 1000.0) - 109205.0;
  }
  std::string FormatTimeOfDay(TDateTime Local) override;
};

class TWin32Environment : public IEnvironment {
 public:
  std::string GetEnvironmentVariable(const std::string& Name) override;
  std::string LocalAppDataFolder() override;
  std::string ExecutablePath() override;
  std::vector<std::string> CommandLineArgs() override;
};

class TWin32Shell : public IShell {
 public:
  void MessageBeep() override { ::MessageBeep(0); }
  bool OpenURL(const std::string& Url) override;
  bool OpenDocument(const std::string& Path) override;
};

}  // namespace

std::string TWin32Clock::FormatTimeOfDay(TDateTime Local) {
  const TTimeOfDay t = TimeOfDayOf(Local);
  SYSTEMTIME st{};
  st.wYear = 2000;  // a valid date; only the time of day is formatted
  st.wMonth = 1;
  st.wDay = 1;
  st.wHour = WORD(t.Hour);
  st.wMinute = WORD(t.Minute);
  wchar_t buf[64];
  const int n = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, buf, 64);
  if (n <= 1) return FormatTimeOfDay24(Local);
  return Narrow(std::wstring_view(buf, size_t(n - 1)));
}

bool TWin32Shell::OpenURL(const std::string& Url) {
  if (!ui::IsWebAddress(Url)) return false;
  HINSTANCE r = ShellExecuteW(nullptr, nullptr, Widen(Url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(r) > 32;
}

bool TWin32Shell::OpenDocument(const std::string& Path) {
  // The path alone, with no parameters, opened by its type's own verb: nothing in it is
  // read as a command line, and only an existing file of a plain document's type is asked.
  const std::wstring w = Widen(Path);
  const DWORD attributes = GetFileAttributesW(w.c_str());
  if (!ui::IsPlainDocument(Path) || attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  HINSTANCE r = ShellExecuteW(nullptr, L"open", w.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(r) > 32;
}

std::string TWin32Environment::GetEnvironmentVariable(const std::string& Name) {
  std::wstring wname = Widen(Name);
  std::wstring buf(256, L'\0');
  for (;;) {
    DWORD n = GetEnvironmentVariableW(wname.c_str(), buf.data(), DWORD(buf.size()));
    if (n == 0) return {};  // not set (or set to nothing)
    if (n < buf.size()) return Narrow(std::wstring_view(buf.data(), n));
    buf.resize(n);  // n is the size needed, terminator included
  }
}

std::string TWin32Environment::LocalAppDataFolder() {
  PWSTR path = nullptr;
  HRESULT hr = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path);
  TCoTaskMemory owned(path);
  if (FAILED(hr) || !path) return {};
  return Narrow(path);
}

std::string TWin32Environment::ExecutablePath() {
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

std::vector<std::string> TWin32Environment::CommandLineArgs() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  TLocalMemory owned(argv);
  std::vector<std::string> args;
  if (!argv) return args;
  for (int i = 1; i < argc; ++i) args.push_back(Narrow(argv[i]));
  return args;
}

std::unique_ptr<IClock> NewClock() { return std::make_unique<TWin32Clock>(); }
std::unique_ptr<IEnvironment> NewEnvironment() { return std::make_unique<TWin32Environment>(); }
std::unique_ptr<IShell> NewShell() { return std::make_unique<TWin32Shell>(); }

}  // namespace ui::win32
