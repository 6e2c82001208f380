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

namespace ui::gtk {

namespace {

constexpr uint64_t kFreshMs = 1000;
constexpr int kCallTimeoutMs = 300;
constexpr uint64_t kSilentServiceMs = 60000;
constexpr guint kInhibitIdle = 8;  // GNOME's session manager's flag for "do not go idle"

// A name fit to show from an application id: "org.gnome.Totem.desktop" gives "Totem".
std::string AppName(std::string id) {
  if (id.size() > 8 && id.compare(id.size() - 8, 8, ".desktop") == 0) id.resize(id.size() - 8);
  const size_t dot = id.find_last_of('.');
  if (dot != std::string::npos && dot + 1 < id.size()) id = id.substr(dot + 1);
  return id;
}

}  // namespace

struct TDesktopQuiet::Impl {
  GDBusConnection* bus = nullptr;  // owned reference
  GSettings* banners = nullptr;    // owned; GNOME's notification settings
  bool bannersLooked = false;
  bool busLogged = false;
  std::map<std::string, uint64_t> silentUntil;  // by service name
  std::map<std::string, bool> logged;           // by service name
  TActivity dnd, idle;
  uint64_t dndAt = 0, idleAt = 0;
  bool dndRead = false, idleRead = false;

  ~Impl() {
    if (banners) g_object_unref(banners);
    if (bus) g_object_unref(bus);
  }

  bool Bus() {
    if (bus) return true;
    GError* error = nullptr;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
      LogSourceFailure(busLogged, std::string("no session bus (") + (error ? error->message : "?") +
                                      "): do-not-disturb and idle inhibitors are not seen");
      if (error) g_error_free(error);
      return false;
    }
    busLogged = false;
    return true;
  }

  // The reply, or nullptr: failed is set when the service did not answer (not when it
  // answered with an error: it is there but has no such thing).
  GVariant* Call(const char* name, const char* path, const char* iface, const char* method,
                 GVariant* args, const char* replyType, bool& failed) {
    const uint64_t now = SourceClockMs();
    if (now < silentUntil[name]) {
      if (args) g_variant_unref(g_variant_ref_sink(args));
      failed = true;
      return nullptr;
    }
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, name, path, iface, method, args,
                                                  G_VARIANT_TYPE(replyType),
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                                  kCallTimeoutMs, nullptr, &error);
    if (reply) {
      logged[name] = false;
      return reply;
    }
    if (!g_dbus_error_is_remote_error(error) &&
        !g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) &&
        !g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)) {
      failed = true;
      silentUntil[name] = now + kSilentServiceMs;
      LogSourceFailure(logged[name], std::string(name) + " does not answer (" + error->message + ")");
    }
    g_error_free(error);
    return nullptr;
  }

  bool Boolean(GVariant* reply, bool nested) {
    gboolean b = FALSE;
    if (nested) {
      GVariant* v = nullptr;
      g_variant_get(reply, "(v)", &v);
      if (g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN)) b = g_variant_get_boolean(v);
      g_variant_unref(v);
    } else {
      g_variant_get(reply, "(b)", &b);
    }
    g_variant_unref(reply);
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
          banners = g_settings_new("org.gnome.desktop.notifications");
        g_settings_schema_unref(schema);
      }
    }
    return banners && !g_settings_get_boolean(banners, "show-banners");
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
    if (GVariant* r = Call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.freedesktop.Notifications", "Inhibited"),
                           "(v)", failed);
        r && Boolean(r, true))
      a.Active = true;
    else if (GVariant* x = Call("org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf",
                                "GetProperty", g_variant_new("(ss)", "xfce4-notifyd", "/do-not-disturb"),
                                "(v)", failed);
             x && Boolean(x, true))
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
    if (GVariant* r = Call(sm, "/org/gnome/SessionManager", sm, "IsInhibited",
                           g_variant_new("(u)", kInhibitIdle), "(b)", failed);
        r && Boolean(r, false)) {
      a.Active = true;
      a.Program = IdleInhibitorName(failed);
    } else if (GVariant* p = Call("org.freedesktop.PowerManagement", "/org/freedesktop/PowerManagement/Inhibit",
                                  "org.freedesktop.PowerManagement.Inhibit", "HasInhibit", nullptr,
                                  "(b)", failed);
               p && Boolean(p, false)) {
      a.Active = true;
    }
    a.Failed = failed && !a.Active;
    return a;
  }

  // The application id of the first inhibitor that keeps the session from going idle.
  std::string IdleInhibitorName(bool& failed) {
    const char* sm = "org.gnome.SessionManager";
    GVariant* r = Call(sm, "/org/gnome/SessionManager", sm, "GetInhibitors", nullptr, "(ao)", failed);
    if (!r) return {};
    std::string name;
    GVariantIter* it = nullptr;
    const char* path = nullptr;
    g_variant_get(r, "(ao)", &it);
    while (name.empty() && g_variant_iter_next(it, "&o", &path)) {
      const char* iface = "org.gnome.SessionManager.Inhibitor";
      guint flags = 0;
      if (GVariant* f = Call(sm, path, iface, "GetFlags", nullptr, "(u)", failed)) {
        g_variant_get(f, "(u)", &flags);
        g_variant_unref(f);
      }
      if (!(flags & kInhibitIdle)) continue;
      if (GVariant* id = Call(sm, path, iface, "GetAppId", nullptr, "(s)", failed)) {
        const char* s = nullptr;
        g_variant_get(id, "(&s)", &s);
        name = AppName(s ? s : "");
        g_variant_unref(id);
      }
    }
    g_variant_iter_free(it);
    g_variant_unref(r);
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
