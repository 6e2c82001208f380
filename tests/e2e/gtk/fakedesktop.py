"""The desktop services a tray program talks to, for one test's session bus: a minimal
StatusNotifierWatcher (with a host registered), a notification server and, on request,
GNOME's idle monitor. Every item registration and every notification is appended to a log
as one JSON object a line; the line "ready" comes first, once every name is owned.

    fakedesktop.py LOG [--no-host] [--idle-monitor FILE]

--no-host: no watcher, as on plain GNOME. --idle-monitor: org.gnome.Mutter.IdleMonitor,
whose idle time runs from the last input the test writes to FILE (Unix time in
milliseconds; no file: input just now).
"""

import json
import sys
import time

from gi.repository import Gio, GLib

WATCHER_XML = """
<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface></node>"""

NOTIFY_XML = """
<node><interface name="org.freedesktop.Notifications">
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
    <arg type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
  </method>
  <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
</interface></node>"""


IDLE_XML = """
<node><interface name="org.gnome.Mutter.IdleMonitor">
  <method name="GetIdletime"><arg type="t" direction="out"/></method>
</interface></node>"""


class Desktop:
    def __init__(self, log_path, host, idle_file):
        self.log = open(log_path, "a", buffering=1, encoding="utf-8")
        self.items = []
        self.next_id = 1
        self.host = host
        self.idle_file = idle_file
        self.pending = 1 + bool(host) + bool(idle_file)

    def write(self, record):
        self.log.write(json.dumps(record) + "\n")

    def owned(self, *_):
        self.pending -= 1
        if self.pending == 0:
            self.log.write("ready\n")

    # --- watcher ---
    def watcher_call(self, conn, sender, path, iface, method, params, invocation):
        if method == "RegisterStatusNotifierItem":
            (service,) = params.unpack()
            # An item may give its object path only: it lives on the caller's connection.
            name, obj = (sender, service) if service.startswith("/") else (service, "/StatusNotifierItem")
            self.items.append(f"{name}{obj}")
            self.write({"event": "item", "bus": name, "path": obj})
            conn.emit_signal(None, path, iface, "StatusNotifierItemRegistered",
                             GLib.Variant("(s)", (f"{name}{obj}",)))
        invocation.return_value(None)

    def watcher_get(self, conn, sender, path, iface, prop):
        if prop == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", self.items)
        if prop == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        return GLib.Variant("i", 0)

    # --- notifications ---
    def notify_call(self, conn, sender, path, iface, method, params, invocation):
        if method == "Notify":
            app, replaces, icon, summary, body, actions, hints, timeout = params.unpack()
            nid = replaces or self.next_id
            self.next_id += 0 if replaces else 1
            self.write({"event": "notify", "app": app, "replaces": replaces, "icon": icon,
                        "summary": summary, "body": body, "timeout": timeout, "id": nid})
            invocation.return_value(GLib.Variant("(u)", (nid,)))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("fakedesktop", "lullwick", "1", "1.2")))
        else:
            invocation.return_value(None)

    # --- idle monitor ---
    def idle_call(self, conn, sender, path, iface, method, params, invocation):
        try:
            with open(self.idle_file, encoding="utf-8") as f:
                last_input = int(f.read().strip())
        except (OSError, ValueError):
            last_input = None
        now = int(time.time() * 1000)
        idle = max(0, now - last_input) if last_input is not None else 0
        invocation.return_value(GLib.Variant("(t)", (idle,)))


def main():
    idle_file = sys.argv[sys.argv.index("--idle-monitor") + 1] if "--idle-monitor" in sys.argv else None
    desktop = Desktop(sys.argv[1], "--no-host" not in sys.argv, idle_file)
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    notify = Gio.DBusNodeInfo.new_for_xml(NOTIFY_XML).interfaces[0]
    bus.register_object("/org/freedesktop/Notifications", notify, desktop.notify_call, None, None)
    Gio.bus_own_name_on_connection(bus, "org.freedesktop.Notifications",
                                   Gio.BusNameOwnerFlags.NONE, desktop.owned, None)
    if desktop.host:
        watcher = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
        bus.register_object("/StatusNotifierWatcher", watcher, desktop.watcher_call,
                            desktop.watcher_get, None)
        Gio.bus_own_name_on_connection(bus, "org.kde.StatusNotifierWatcher",
                                       Gio.BusNameOwnerFlags.NONE, desktop.owned, None)
    if idle_file:
        idle = Gio.DBusNodeInfo.new_for_xml(IDLE_XML).interfaces[0]
        bus.register_object("/org/gnome/Mutter/IdleMonitor/Core", idle, desktop.idle_call, None, None)
        Gio.bus_own_name_on_connection(bus, "org.gnome.Mutter.IdleMonitor",
                                       Gio.BusNameOwnerFlags.NONE, desktop.owned, None)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
