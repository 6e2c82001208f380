// The process entry point: restricts DLL loading to the system folder before anything else
// can load a library, installs the Win32 backend, then runs the program.
#include "ui/win32/WinApi.h"

#include <exception>
#include <memory>

#include "ui/Program.h"
#include "ui/win32/WinBackend.h"
#include "ui/win32/WinText.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  try {
    ui::SetBackend(std::make_unique<ui::win32::TWin32Backend>());
    const int code = ProgramMain();
    // The application and everything it owns go now, while the backend can still take down
    // their native parts: the main window's destructor runs, and the tray icon leaves the
    // notification area at once instead of lingering until the pointer passes over it.
    ui::SetBackend(nullptr);
    return code;
  } catch (const std::exception& e) {
    // Only start-up can get here (every event handler runs inside the toolkit's guard): say
    // why the program cannot run instead of vanishing.
    MessageBoxW(nullptr, ui::win32::Widen(e.what()).c_str(), L"Lullwick", MB_ICONERROR | MB_OK);
    return 1;
  }
}
