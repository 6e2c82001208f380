// logind's PrepareForSleep on the system bus: when the machine wakes, the backend's timers
// tick at once, so the scheduler sees the time away without waiting for its next tick.
// Without a system bus (a container, a test) it does nothing.
#pragma once
#include <gio/gio.h>

#include "ui/gtk/GtkOwners.h"

namespace ui::gtk {

class TGtkWindowSystem;

class TGtkSleepWatch {
 public:
  explicit TGtkSleepWatch(TGtkWindowSystem& System);
  ~TGtkSleepWatch();
  TGtkSleepWatch(const TGtkSleepWatch&) = delete;
  TGtkSleepWatch& operator=(const TGtkSleepWatch&) = delete;

 private:
  static void Connected(GObject*, GAsyncResult* Result, gpointer Self);
  static void Signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                     GVariant* Parameters, gpointer Self);
  TGtkWindowSystem& system_;  // not owned
  TGObject<GCancellable> cancel_;
  TGObject<GDBusConnection> bus_;
  guint subscription_ = 0;
};

}  // namespace ui::gtk
