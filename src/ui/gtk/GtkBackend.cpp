// The GTK backend assembled from its parts.
#include "ui/gtk/GtkBackend.h"

#include "ui/gtk/GtkWindowSystem.h"

namespace ui::gtk {

// Builds a fresh set of parts on each call and returns them in one TBackend, without linking any
// part to another here.
TBackend MakeBackend(std::vector<std::string> Args) {
  TBackend b;
  b.Clock = NewClock();
  b.Files = NewFileSystem();
  // Args is this function's own copy, given up here: later lines must not read it.
  b.Environment = NewEnvironment(std::move(Args));
  b.Shell = NewShell();
  b.KeyboardFilter = NewKeyboardFilter();
  b.Context = NewContextSources();
  b.Instance = NewSingleInstance();
  b.WindowSystem = std::make_unique<TGtkWindowSystem>();
  return b;
}

}  // namespace ui::gtk
