// One copy per desktop session: the claim is a well-known name on the session bus, which the
// bus releases by itself when the holding process ends (so a crash leaves no stale claim),
// and a later copy asks the holder to come forward by calling its Activate method.
#include <gio/gio.h>

#include <string>

#include "ui/Forms.h"
#include "ui/gtk/GtkBackend.h"
#include "ui/gtk/GtkGuard.h"
#include "ui/gtk/GtkOwners.h"

namespace ui::gtk {

namespace {

constexpr char kPath[] = "/Instance";
constexpr char kInterface[] = "org.lullwick.Instance";
constexpr char kIntrospection[] =
    "<node><interface name='org.lullwick.Instance'><method name='Activate'/></interface></node>";
constexpr int kSignalTimeoutMs = 3000;

// A bus name from the program's name: letters, digits and '_' in dot-separated elements
// that do not start with a digit.
std::string BusNameFor(const std::string& Name) {
  std::string bus = "org.lullwick.Instance.";
  // Built by appends: GCC 12 misreports insert and operator+ on strings (-Wrestrict).
  if (Name.empty() || (Name[0] >= '0' && Name[0] <= '9')) bus.push_back('_');
  for (char c : Name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    bus.push_back(ok ? c : '_');
  }
  return bus;
}

void MethodCalled(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* Method,
                  GVariant*, GDBusMethodInvocation* Invocation, gpointer) {
  if (g_strcmp0(Method, "Activate") != 0) {
    g_dbus_method_invocation_return_dbus_error(Invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                               "no such method");
    return;
  }
  g_dbus_method_invocation_return_value(Invocation, nullptr);
  // Arrives through the main loop, between the program's other events.
  if (Application) Application->HandleInstanceRequest();
}

void UnrefNodeInfo(GDBusNodeInfo* Info) { g_dbus_node_info_unref(Info); }
using TNodeInfo = TGOwner<GDBusNodeInfo, UnrefNodeInfo>;

class TGtkSingleInstance : public ISingleInstance {
 public:
  ~TGtkSingleInstance() override {
    if (registration_) g_dbus_connection_unregister_object(bus_.get(), registration_);
  }

  bool Claim(const std::string& Name) override {
    if (claimed_) return true;
    GDBusConnection* bus = Bus();
    if (!bus) return true;  // no session bus: nothing to share a session with
    const TGVariant reply{g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", BusNameFor(Name).c_str(), 4u /* DO_NOT_QUEUE */),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr)};
    if (!reply) return true;  // the bus refused to answer: run rather than not at all
    guint32 result = 0;
    g_variant_get(reply.get(), "(u)", &result);
    if (result != 1 && result != 4) return false;  // 1: now the owner, 4: already was
    claimed_ = true;
    static const GDBusInterfaceVTable vtable = {Guarded<&MethodCalled>, nullptr, nullptr, {nullptr}};
    const TNodeInfo info{g_dbus_node_info_new_for_xml(kIntrospection, nullptr)};
    if (info)
      registration_ = g_dbus_connection_register_object(bus, kPath, info->interfaces[0], &vtable,
                                                        nullptr, nullptr, nullptr);
    return true;
  }

  bool SignalHolder(const std::string& Name) override {
    GDBusConnection* bus = Bus();
    if (!bus) return false;
    const TGVariant reply{g_dbus_connection_call_sync(bus, BusNameFor(Name).c_str(), kPath, kInterface,
                                                      "Activate", nullptr, nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, kSignalTimeoutMs,
                                                      nullptr, nullptr)};
    return bool(reply);
  }

 private:
  GDBusConnection* Bus() {
    if (!bus_ && !triedBus_) {
      triedBus_ = true;
      bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    }
    return bus_.get();
  }

  TGObject<GDBusConnection> bus_;
  bool triedBus_ = false, claimed_ = false;
  guint registration_ = 0;
};

}  // namespace

std::unique_ptr<ISingleInstance> NewSingleInstance() { return std::make_unique<TGtkSingleInstance>(); }

}  // namespace ui::gtk
