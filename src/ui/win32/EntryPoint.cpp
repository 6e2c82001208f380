// The process entry point: restricts DLL loading to the system folder before anything else
// can load a library, then runs the program.
#include <windows.h>

#include "ui/Program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  return ProgramMain();
}
