// The process entry point: restricts DLL loading to the system folder before anything else
// can load a library, installs the Win32 backend, then runs the program.
#include "ui/win32/WinApi.h"

#include <memory>

#include "ui/Program.h"
#include "ui/win32/WinBackend.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  ui::SetBackend(std::make_unique<ui::win32::TWin32Backend>());
  return ProgramMain();
}
