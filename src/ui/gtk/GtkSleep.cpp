// The system bus is reached asynchronously: start-up never waits for it.
#include "ui/gtk/GtkSleep.h"

#include "ui/gtk/GtkWindowSystem.h"
#include "ui/gtk/GtkGuard.h"

namespace ui::gtk {

TGtkSleepWatch::TGtkSleepWatch(TGtkWindowSystem& system) : system_(system) {
  cancel_.reset(g_cancellable_new());
  g_bus_get(G_BUS_TYPE_SYSTEM, cancel_.get(), Guarded<&TGtkSleepWatch::Connected>, this);
}

TGtkSleepWatch::~TGtkSleepWatch() {
  g_cancellable_cancel(cancel_.get());
  if (bus_ && subscription_) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
}

void TGtkSleepWatch::Connected(GObject*, GAsyncResult* result, gpointer data) {
  TGError error;
  TGObject<GDBusConnection> bus{g_bus_get_finish(result, error.Out())};
  if (!bus) return;  // cancelled, or no system bus: nothing to listen to
  auto* self = static_cast<TGtkSleepWatch*>(data);
  self->bus_ = std::move(bus);
  self->subscription_ = g_dbus_connection_signal_subscribe(
      self->bus_.get(), "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
      "/org/freedesktop/login1", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, Guarded<&TGtkSleepWatch::Signal>,
      self, nullptr);
}

void TGtkSleepWatch::Signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                            GVariant* parameters, gpointer data) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
  gboolean sleeping = FALSE;
  g_variant_get(parameters, "(b)", &sleeping);
  if (!sleeping) static_cast<TGtkSleepWatch*>(data)->system_.Resumed();
}

}  // namespace ui::gtk
