// Balloon notices as desktop notifications (org.freedesktop.Notifications on the session
// bus, through GLib's D-Bus): the title as summary, the text as body, the display time as
// the expiry. A new notice replaces the program's previous one, as a tray icon's balloon does.
#pragma once
#include <gio/gio.h>

#include <cstdint>
#include <string>

#include "ui/gtk/GtkOwners.h"

namespace ui::gtk {

class TGtkNotifier {
 public:
  TGtkNotifier() = default;
  ~TGtkNotifier();
  TGtkNotifier(const TGtkNotifier&) = delete;
  TGtkNotifier& operator=(const TGtkNotifier&) = delete;

  // Sent without waiting for the answer; nothing happens where no server runs. IconPath is
  // a PNG file's path, or "" for the installed icon's name.
  void Notify(const std::string& Title, const std::string& Text, uint32_t TimeoutMs,
              const std::string& IconPath);

 private:
  static void Sent(GObject* Source, GAsyncResult* Result, gpointer Self);
  TGObject<GDBusConnection> bus_;
  TGObject<GCancellable> cancel_;
  uint32_t lastId_ = 0;
  bool triedBus_ = false;
};

}  // namespace ui::gtk
