// The Win32 backend assembled from its parts.
#include "ui/win32/WinBackend.h"

#include "ui/win32/WinWindowSystem.h"

namespace ui::win32 {

// Calls each factory once and hands its part over to the returned TBackend, so the caller decides
// how long the parts live.
TBackend MakeBackend() {
  TBackend b;
  b.Clock = NewClock();
  b.Files = NewFileSystem();
  b.Environment = NewEnvironment();
  b.Shell = NewShell();
  b.Registry = NewRegistry();
  b.KeyboardFilter = NewKeyboardFilter();
  b.Context = NewContextSources();
  b.Instance = NewSingleInstance();
  b.WindowSystem = std::make_unique<TWin32WindowSystem>();
  return b;
}

}  // namespace ui::win32
