// The desktop's do-not-disturb and the session's idle inhibitors, each asked where the
// desktop keeps it: GNOME's notification settings (GSettings, when the schema is
// installed), the notification server's Inhibited property (KDE Plasma's has one), Xfce's
// notifyd setting in xfconf, GNOME's session manager, and the power manager's inhibit
// interface (Xfce's and KDE's, which also take org.freedesktop.ScreenSaver's inhibitors).
// Calls go over the session bus with a short timeout and never start a service; a service
// that is not there says nothing, one that does not answer is left alone for a minute.
#include <gio/gio.h>

#include <map>
#include <string>

#include "ui/gtk/GtkCallSources.h"
#include "ui/gtk/GtkOwners.h"

namespace ui::gtk {

namespace {

constexpr uint64_t kFreshMs = 1000;
constexpr int kCallTimeoutMs = 300;
constexpr uint64_t kSilentServiceMs = 60000;
constexpr guint kInhibitIdle = 8;  // GNOME's session manager's flag for "do not go idle"

// A name fit to show from an application id: "org.gnome.Totem.desktop" gives "Totem".
std::string AppName(std::string Id) {
  if (Id.size() > 8 && Id.compare(Id.size() - 8, 8, ".desktop") == 0) Id.resize(Id.size() - 8);
  const size_t dot = Id.find_last_of('.');
  if (dot != std::string::npos && dot + 1 < Id.size()) Id = Id.substr(dot + 1);
  return Id;
}

}  // namespace

struct TDesktopQuiet::Impl {
  TGObject<GDBusConnection> bus;
  TGObject<GSettings> banners;  // GNOME's notification settings
  bool bannersLooked = false;
  bool busLogged = false;
  std::map<std::string, uint64_t> silentUntil;  // by service name
  std::map<std::string, bool> logged;           // by service name
  TActivity dnd, idle;
  uint64_t dndAt = 0, idleAt = 0;
  bool dndRead = false, idleRead = false;

  bool Bus() {
    if (bus) return true;
    TGError error;
    bus.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.Out()));
    if (!bus) {
      LogSourceFailure(busLogged, std::string("no session bus (") + (error ? error->message : "?") +
                                      "): do-not-disturb and idle inhibitors are not seen");
      return false;
    }
    busLogged = false;
    return true;
  }

  // The reply, or none: failed is set when the service did not answer (not when it
  // answered with an error: it is there but has no such thing). args is a floating
  // reference, consumed.
  TGVariant Call(const char* Name, const char* Path, const char* Iface, const char* Method,
                 GVariant* Args, const char* ReplyType, bool& Failed) {
    const uint64_t now = SourceClockMs();
    if (now < silentUntil[Name]) {
      TGVariant unused(Args ? g_variant_ref_sink(Args) : nullptr);
      Failed = true;
      return {};
    }
    TGError error;
    TGVariant reply(g_dbus_connection_call_sync(bus.get(), Name, Path, Iface, Method, Args,
                                                G_VARIANT_TYPE(ReplyType),
                                                G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                                kCallTimeoutMs, nullptr, error.Out()));
    if (reply) {
      logged[Name] = false;
      return reply;
    }
    if (!g_dbus_error_is_remote_error(error.get()) &&
        !g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) &&
        !g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)) {
      Failed = true;
      silentUntil[Name] = now + kSilentServiceMs;
      LogSourceFailure(logged[Name], std::string(Name) + " does not answer (" + error->message + ")");
    }
    return {};
  }

  // A reply of "(b)", or of "(v)" holding a boolean; false for none.
  static bool Boolean(const TGVariant& Reply, bool Nested) {
    if (!Reply) return false;
    gboolean b = FALSE;
    if (Nested) {
      GVariant* raw = nullptr;
      g_variant_get(Reply.get(), "(v)", &raw);
      TGVariant v(raw);
      if (g_variant_is_of_type(v.get(), G_VARIANT_TYPE_BOOLEAN)) b = g_variant_get_boolean(v.get());
    } else {
      g_variant_get(Reply.get(), "(b)", &b);
    }
    return b;
  }

  bool BannersOff() {
    if (!bannersLooked) {
      bannersLooked = true;
      GSettingsSchemaSource* source = g_settings_schema_source_get_default();
      GSettingsSchema* schema =
          source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.notifications", TRUE) : nullptr;
      if (schema) {
        if (g_settings_schema_has_key(schema, "show-banners"))
          banners.reset(g_settings_new("org.gnome.desktop.notifications"));
        g_settings_schema_unref(schema);
      }
    }
    return banners && !g_settings_get_boolean(banners.get(), "show-banners");
  }

  TActivity ReadDoNotDisturb() {
    TActivity a;
    if (BannersOff()) {
      a.Active = true;
      return a;
    }
    if (!Bus()) {
      a.Failed = true;
      return a;
    }
    bool failed = false;
    if (Boolean(Call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                     "org.freedesktop.DBus.Properties", "Get",
                     g_variant_new("(ss)", "org.freedesktop.Notifications", "Inhibited"), "(v)",
                     failed),
                true) ||
        Boolean(Call("org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "GetProperty",
                     g_variant_new("(ss)", "xfce4-notifyd", "/do-not-disturb"), "(v)", failed),
                true))
      a.Active = true;
    a.Failed = failed && !a.Active;
    return a;
  }

  TActivity ReadIdleInhibit() {
    TActivity a;
    if (!Bus()) {
      a.Failed = true;
      return a;
    }
    bool failed = false;
    const char* sm = "org.gnome.SessionManager";
    if (Boolean(Call(sm, "/org/gnome/SessionManager", sm, "IsInhibited",
                     g_variant_new("(u)", kInhibitIdle), "(b)", failed),
                false)) {
      a.Active = true;
      a.Program = IdleInhibitorName(failed);
    } else if (Boolean(Call("org.freedesktop.PowerManagement", "/org/freedesktop/PowerManagement/Inhibit",
                            "org.freedesktop.PowerManagement.Inhibit", "HasInhibit", nullptr, "(b)",
                            failed),
                       false)) {
      a.Active = true;
    }
    a.Failed = failed && !a.Active;
    return a;
  }

  // The application id of the first inhibitor that keeps the session from going idle.
  std::string IdleInhibitorName(bool& Failed) {
    const char* sm = "org.gnome.SessionManager";
    const TGVariant r = Call(sm, "/org/gnome/SessionManager", sm, "GetInhibitors", nullptr, "(ao)", Failed);
    if (!r) return {};
    std::string name;
    TGVariant paths(g_variant_get_child_value(r.get(), 0));
    const gsize count = g_variant_n_children(paths.get());
    for (gsize i = 0; i < count && name.empty(); ++i) {
      const char* path = nullptr;
      g_variant_get_child(paths.get(), i, "&o", &path);
      const char* iface = "org.gnome.SessionManager.Inhibitor";
      guint flags = 0;
      if (const TGVariant f = Call(sm, path, iface, "GetFlags", nullptr, "(u)", Failed))
        g_variant_get(f.get(), "(u)", &flags);
      if (!(flags & kInhibitIdle)) continue;
      if (const TGVariant id = Call(sm, path, iface, "GetAppId", nullptr, "(s)", Failed)) {
        const char* s = nullptr;
        g_variant_get(id.get(), "(&s)", &s);
        name = AppName(s ? s : "");
      }
    }
    return name;
  }
};

TDesktopQuiet::TDesktopQuiet() : impl_(std::make_unique<Impl>()) {}
TDesktopQuiet::~TDesktopQuiet() = default;

TActivity TDesktopQuiet::DoNotDisturb() {
  Impl& i = *impl_;
  const uint64_t now = SourceClockMs();
  if (!i.dndRead || now - i.dndAt >= kFreshMs) {
    i.dnd = i.ReadDoNotDisturb();
    i.dndRead = true;
    i.dndAt = now;
  }
  return i.dnd;
}

TActivity TDesktopQuiet::IdleInhibit() {
  Impl& i = *impl_;
  const uint64_t now = SourceClockMs();
  if (!i.idleRead || now - i.idleAt >= kFreshMs) {
    i.idle = i.ReadIdleInhibit();
    i.idleRead = true;
    i.idleAt = now;
  }
  return i.idle;
}

}  // namespace ui::gtk
