// One asynchronous Notify call per notice; its answer (the notice's id) is kept so that the
// next notice takes its place.
#include "ui/gtk/GtkNotify.h"

#include "ui/Forms.h"
#include "ui/gtk/GtkWindowSystem.h"
#include "ui/gtk/GtkGuard.h"

namespace ui::gtk {

TGtkNotifier::~TGtkNotifier() {
  // An answer still on its way must not reach a notifier that is gone.
  if (cancel_) g_cancellable_cancel(cancel_.get());
}

void TGtkNotifier::Notify(const std::string& Title, const std::string& Text, uint32_t TimeoutMs,
                          const std::string& IconPath) {
  if (!triedBus_) {
    triedBus_ = true;
    bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    cancel_.reset(g_cancellable_new());
  }
  if (!bus_) return;
  GVariantBuilder actions, hints;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  // The desktop entry and the installed icon carry the program's name in lower case.
  const std::string desktop = Gtk().DesktopName();
  const std::string app = Application ? Application->Title() : desktop;
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(desktop.c_str()));
  GVariant* args = g_variant_new("(susssasa{sv}i)", app.c_str(), lastId_,
                                 IconPath.empty() ? desktop.c_str() : IconPath.c_str(), Title.c_str(),
                                 Text.c_str(), &actions, &hints, gint32(TimeoutMs));
  g_dbus_connection_call(bus_.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                         "org.freedesktop.Notifications", "Notify", args, G_VARIANT_TYPE("(u)"),
                         G_DBUS_CALL_FLAGS_NONE, 5000, cancel_.get(), Guarded<&TGtkNotifier::Sent>, this);
}

void TGtkNotifier::Sent(GObject* Source, GAsyncResult* Result, gpointer Data) {
  TGError error;
  const TGVariant reply{g_dbus_connection_call_finish(G_DBUS_CONNECTION(Source), Result, error.Out())};
  // Cancelled (the notifier is gone) or no notification server: nothing to remember.
  if (!reply) return;
  guint32 id = 0;
  g_variant_get(reply.get(), "(u)", &id);
  static_cast<TGtkNotifier*>(Data)->lastId_ = id;
}

}  // namespace ui::gtk
