// The Win32 backend: one part per concern of the toolkit's contract, each in its own file
// (WinWindowSystem, WinServices, WinFiles, WinRegistry, WinKeyboard, WinContext,
// WinInstance).
#pragma once
#include <memory>

#include "ui/Backend.h"

namespace ui::win32 {

std::unique_ptr<IClock> NewClock();                  // WinServices.cpp
std::unique_ptr<IEnvironment> NewEnvironment();      // WinServices.cpp
std::unique_ptr<IShell> NewShell();                  // WinServices.cpp
std::unique_ptr<IFileSystem> NewFileSystem();        // WinFiles.cpp
std::unique_ptr<IRegistry> NewRegistry();            // WinRegistry.cpp
std::unique_ptr<IKeyboardFilter> NewKeyboardFilter();  // WinKeyboard.cpp
std::unique_ptr<IContextSources> NewContextSources();  // WinContext.cpp
std::unique_ptr<ISingleInstance> NewSingleInstance();  // WinInstance.cpp

// Every part, the window system included; installed by the process entry point.
TBackend MakeBackend();

}  // namespace ui::win32
