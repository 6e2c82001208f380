// The contract between the portable toolkit and a backend (Win32, GTK, headless), split by
// concern so that a backend can be written and tested a part at a time:
//   BackendWindows.h   the window system: windows, timers, tray, screen, message loop
//   BackendCanvas.h    what a paint draws on, and the software rasterizer
//   BackendServices.h  clock, files, environment, shell, registry
//   BackendKeyboard.h  the keyboard filter
//   BackendContext.h   what the user is doing: input idle time, full-screen windows,
//                      notification state, microphone and camera
//   BackendInstance.h  one copy of a program per session
// A backend is one TBackend: one object per part. Exactly one backend is installed at a
// time (SetBackend), before anything else is made.
#pragma once
#include <memory>

#include "ui/BackendCanvas.h"
#include "ui/BackendContext.h"
#include "ui/BackendInstance.h"
#include "ui/BackendKeyboard.h"
#include "ui/BackendServices.h"
#include "ui/BackendWindows.h"

namespace ui {

// The parts of one backend. A part marked optional may be left out where the platform has
// no such facility: the toolkit then answers as a system that refuses (a registry key never
// opens, a keyboard filter is never installed, the user is never idle or busy, every
// process is the only copy). Further concerns join here the same way,
// each an interface of its own with a headless implementation beside the native ones.
struct TBackend {
  // Parts are destroyed in the reverse of this order: the window system, whose timers and
  // windows may still use the other parts while they go, goes first.
  std::unique_ptr<IClock> Clock;
  std::unique_ptr<IFileSystem> Files;
  std::unique_ptr<IEnvironment> Environment;
  std::unique_ptr<IShell> Shell;
  std::unique_ptr<IRegistry> Registry;              // optional
  std::unique_ptr<IKeyboardFilter> KeyboardFilter;  // optional
  std::unique_ptr<IContextSources> Context;         // optional
  std::unique_ptr<ISingleInstance> Instance;        // optional
  std::unique_ptr<IWindowSystem> WindowSystem;

  bool Empty() const;
  bool Complete() const;  // every part that is not optional is there
};

// Installs the backend and creates Application and Screen; an empty TBackend tears them
// down (destroying the application and everything it owns first) and leaves no backend.
// Throws std::invalid_argument, installing nothing, when a required part is missing.
void SetBackend(TBackend Backend);
TBackend& Backend();  // throws std::logic_error while none is installed
bool HasBackend();

}  // namespace ui
