// The process entry point: restricts DLL loading to the system folder before anything else
// can load a library, installs the Win32 backend, then runs the program.
#include "ui/win32/WinApi.h"

#include <exception>
#include <memory>
#include <string>

#include "ui/Forms.h"
#include "ui/Program.h"
#include "ui/win32/WinBackend.h"
#include "ui/win32/WinText.h"

namespace {

// The application's title once the program has named itself; before that (or without a
// toolkit) the executable's file name.
std::wstring ProgramTitle() {
  if (ui::Application) return ui::win32::Widen(ui::Application->Title());
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, n < MAX_PATH ? n : 0);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  const size_t dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  int code = 1;
  try {
    ui::SetBackend(ui::win32::MakeBackend());
    code = ProgramMain();
  } catch (const std::exception& e) {
    // Only start-up can get here (every event handler runs inside the toolkit's guard): say
    // why the program cannot run instead of vanishing.
    MessageBoxW(nullptr, ui::win32::Widen(e.what()).c_str(), ProgramTitle().c_str(),
                MB_ICONERROR | MB_OK);
    code = 1;
  }
  // The application and everything it owns go now, while the backend can still take down
  // their native parts: the main window's destructor runs, and the tray icon leaves the
  // notification area at once instead of lingering until the pointer passes over it.
  ui::SetBackend({});
  return code;
}
