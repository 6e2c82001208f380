// The GTK 3 backend (X11 first; Wayland where the compositor allows): one part per concern
// of the toolkit's contract, each in its own file (GtkWindowSystem, GtkServices, GtkFiles,
// GtkKeyboard, GtkContext). There is no registry on this platform: that optional part is
// left out.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/Backend.h"

namespace ui::gtk {

std::unique_ptr<IClock> NewClock();                                          // GtkServices.cpp
std::unique_ptr<IEnvironment> NewEnvironment(std::vector<std::string> Args);  // GtkServices.cpp
std::unique_ptr<IShell> NewShell();                                          // GtkServices.cpp
std::unique_ptr<IFileSystem> NewFileSystem();                                // GtkFiles.cpp
std::unique_ptr<IKeyboardFilter> NewKeyboardFilter();                        // GtkKeyboard.cpp
std::unique_ptr<ISingleInstance> NewSingleInstance();                        // GtkInstance.cpp
std::unique_ptr<IContextSources> NewContextSources();                        // GtkContext.cpp

// Every part, the window system included, after gtk_init; args are the arguments after the
// program's own path. Installed by the process entry point.
TBackend MakeBackend(std::vector<std::string> Args);

}  // namespace ui::gtk
