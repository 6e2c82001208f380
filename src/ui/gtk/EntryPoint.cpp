// The process entry point: opens the display, installs the GTK backend, then runs the
// program. The program's name on the desktop (WM_CLASS, the .desktop file) is "lullwick".
#include <gtk/gtk.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "ui/Program.h"
#include "ui/gtk/GtkBackend.h"

int main(int argc, char** argv) {
  g_set_prgname("lullwick");
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "lullwick: cannot open the display\n");
    return 1;
  }
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  try {
    ui::SetBackend(std::make_unique<ui::gtk::TGtkBackend>(std::move(args)));
    const int code = ProgramMain();
    // The application and everything it owns go now, while the backend can still take
    // down their native parts (the tray item leaves the panel at once).
    ui::SetBackend(nullptr);
    return code;
  } catch (const std::exception& e) {
    // Only start-up can get here (every event handler runs inside the toolkit's guard).
    std::fprintf(stderr, "lullwick: %s\n", e.what());
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                            GTK_BUTTONS_OK, "%s", e.what());
    gtk_window_set_title(GTK_WINDOW(box), "Lullwick");
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    return 1;
  }
}
