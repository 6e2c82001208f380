// The system bus is reached asynchronously: start-up never waits for it.
#include "ui/gtk/GtkSleep.h"

#include "ui/gtk/GtkWindowSystem.h"

namespace ui::gtk {

TGtkSleepWatch::TGtkSleepWatch(TGtkWindowSystem& system) : system_(system) {
  cancel_ = g_cancellable_new();
  g_bus_get(G_BUS_TYPE_SYSTEM, cancel_, &TGtkSleepWatch::Connected, this);
}

TGtkSleepWatch::~TGtkSleepWatch() {
  g_cancellable_cancel(cancel_);
  g_object_unref(cancel_);
  if (bus_) {
    if (subscription_) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    g_object_unref(bus_);
  }
}

void TGtkSleepWatch::Connected(GObject*, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &error);
  if (!bus) {
    g_error_free(error);  // cancelled, or no system bus: nothing to listen to
    return;
  }
  auto* self = static_cast<TGtkSleepWatch*>(data);
  self->bus_ = bus;
  self->subscription_ = g_dbus_connection_signal_subscribe(
      bus, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
      "/org/freedesktop/login1", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &TGtkSleepWatch::Signal, self,
      nullptr);
}

void TGtkSleepWatch::Signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                            GVariant* parameters, gpointer data) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
  gboolean sleeping = FALSE;
  g_variant_get(parameters, "(b)", &sleeping);
  if (!sleeping) static_cast<TGtkSleepWatch*>(data)->system_.Resumed();
}

}  // namespace ui::gtk
