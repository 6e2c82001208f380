// The system bus is reached asynchronously: start-up never waits for it.
#include "ui/gtk/GtkSleep.h"

#include "ui/gtk/GtkWindowSystem.h"
#include "ui/gtk/GtkGuard.h"

namespace ui::gtk {

// Tells the window system when the machine wakes, by listening to logind's sleep signal. The
// constructor only starts the bus request; Connected keeps the connection and subscribes, and
// Signal passes each wake-up on. Both callbacks get the bare object pointer, so the destructor
// cancels the request and ends the subscription.
TGtkSleepWatch::TGtkSleepWatch(TGtkWindowSystem& System) : system_(System) {
  cancel_.reset(g_cancellable_new());
  g_bus_get(G_BUS_TYPE_SYSTEM, cancel_.get(), Guarded<&TGtkSleepWatch::Connected>, this);
}

TGtkSleepWatch::~TGtkSleepWatch() {
  g_cancellable_cancel(cancel_.get());
  if (bus_ && subscription_) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
}

void TGtkSleepWatch::Connected(GObject*, GAsyncResult* Result, gpointer Data) {
  TGError error;
  TGObject<GDBusConnection> bus{g_bus_get_finish(Result, error.Out())};
  if (!bus) return;  // cancelled, or no system bus: nothing to listen to
  // Data is touched only after the bus check: a cancelled request still calls back, perhaps after
  // the watch is destroyed.
  auto* self = static_cast<TGtkSleepWatch*>(Data);
  self->bus_ = std::move(bus);
  self->subscription_ = g_dbus_connection_signal_subscribe(
      self->bus_.get(), "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
      "/org/freedesktop/login1", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, Guarded<&TGtkSleepWatch::Signal>,
      self, nullptr);
}

void TGtkSleepWatch::Signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                            GVariant* Parameters, gpointer Data) {
  if (!g_variant_is_of_type(Parameters, G_VARIANT_TYPE("(b)"))) return;
  gboolean sleeping = FALSE;
  g_variant_get(Parameters, "(b)", &sleeping);
  // The signal carries true before sleep and false after it; only false counts as a wake-up.
  if (!sleeping) static_cast<TGtkSleepWatch*>(Data)->system_.Resumed();
}

}  // namespace ui::gtk
