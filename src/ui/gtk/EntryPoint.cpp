// The process entry point: opens the display, installs the GTK backend, then runs the
// program. GLib names the program after the executable's file (WM_CLASS, the messages
// below); the desktop entry and icon are installed under that name.
#include <gtk/gtk.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "ui/Forms.h"
#include "ui/Program.h"
#include "ui/gtk/GtkBackend.h"
#include "ui/gtk/GtkOwners.h"

namespace {

// The application's title once the program has named itself; before that (or without a
// toolkit) the executable's name.
std::string ProgramTitle() {
  if (ui::Application) return ui::Application->Title();
  const char* name = g_get_prgname();
  return name ? name : "";
}

// GTK's own start-up asks for the keyboard of a seat that a Wayland compositor without any
// input device (a headless one) does not have, and reports the missing seat as a critical
// fault of the program. Exactly that message is dropped; every other one goes on as usual.
void DropSeatlessKeyboardCritical(const gchar* Domain, GLogLevelFlags Level, const gchar* Message,
                                  gpointer) {
  if (Message && g_str_has_prefix(Message, "gdk_seat_get_keyboard: assertion 'GDK_IS_SEAT (seat)' failed"))
    return;
  g_log_default_handler(Domain, Level, Message, nullptr);
}

}  // namespace

int main(int Argc, char** Argv) {
  g_log_set_handler("Gdk", GLogLevelFlags(G_LOG_LEVEL_CRITICAL), DropSeatlessKeyboardCritical, nullptr);
  // The usage and the no-display message need no display: a terminal without one (a
  // remote shell, a service) still gets them, in the user's language.
  const char* const* languages = g_get_language_names();
  const std::string locale = languages && languages[0] ? languages[0] : "";
  const std::string program =
      ui::gtk::TGChars{g_path_get_basename(Argc > 0 && Argv[0] ? Argv[0] : "lullwick")}.get();
  const std::string config = ui::gtk::NewEnvironment({})->UserConfigFolder();
  const std::string usage = ProgramConsoleText(
      std::vector<std::string>(Argv + (Argc > 0 ? 1 : 0), Argv + Argc), locale, program, config);
  if (!usage.empty()) {
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  if (!gtk_init_check(&Argc, &Argv)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), ProgramNoDisplayText(locale, program, config).c_str());
    return 1;
  }
  std::vector<std::string> args(Argv + (Argc > 0 ? 1 : 0), Argv + Argc);
  int code = 1;
  try {
    ui::SetBackend(ui::gtk::MakeBackend(std::move(args)));
    code = ProgramMain();
  } catch (const std::exception& e) {
    // Only start-up can get here (every event handler runs inside the toolkit's guard): say
    // why the program cannot run instead of vanishing.
    std::fprintf(stderr, "%s: %s\n", g_get_prgname(), e.what());
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                            GTK_BUTTONS_OK, "%s", e.what());
    gtk_window_set_title(GTK_WINDOW(box), ProgramTitle().c_str());
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    code = 1;
  }
  // The application and everything it owns go now, while the backend can still take down
  // their native parts (the tray item leaves the panel at once).
  ui::SetBackend({});
  return code;
}
