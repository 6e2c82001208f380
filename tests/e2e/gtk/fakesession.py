"""A stand-in for GNOME's session manager on one test's session bus: its inhibitor part only
(Inhibit, Uninhibit, IsInhibited, GetInhibitors, and an object per inhibitor with GetAppId,
GetFlags and GetReason), as a video player or a browser playing a video uses it. Writes
"ready" to LOG once the name is owned.

    fakesession.py LOG
"""

import sys

from gi.repository import Gio, GLib

MANAGER_XML = """
<node><interface name="org.gnome.SessionManager">
  <method name="Inhibit">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="u" direction="in"/><arg type="u" direction="out"/>
  </method>
  <method name="Uninhibit"><arg type="u" direction="in"/></method>
  <method name="IsInhibited"><arg type="u" direction="in"/><arg type="b" direction="out"/></method>
  <method name="GetInhibitors"><arg type="ao" direction="out"/></method>
</interface></node>"""

INHIBITOR_XML = """
<node><interface name="org.gnome.SessionManager.Inhibitor">
  <method name="GetAppId"><arg type="s" direction="out"/></method>
  <method name="GetFlags"><arg type="u" direction="out"/></method>
  <method name="GetReason"><arg type="s" direction="out"/></method>
</interface></node>"""


class Manager:
    def __init__(self, bus, log_path):
        self.bus, self.log_path = bus, log_path
        self.inhibitors = {}  # cookie: (app id, flags, reason, registration id)
        self.next_cookie = 1
        self.inhibitor_info = Gio.DBusNodeInfo.new_for_xml(INHIBITOR_XML).interfaces[0]

    def path(self, cookie):
        return f"/org/gnome/SessionManager/Inhibitor{cookie}"

    def call(self, conn, sender, path, iface, method, params, invocation):
        if method == "Inhibit":
            app, _xid, reason, flags = params.unpack()
            cookie = self.next_cookie
            self.next_cookie += 1
            reg = self.bus.register_object(self.path(cookie), self.inhibitor_info,
                                           self.inhibitor_call, None, None)
            self.inhibitors[cookie] = (app, flags, reason, reg)
            invocation.return_value(GLib.Variant("(u)", (cookie,)))
        elif method == "Uninhibit":
            (cookie,) = params.unpack()
            entry = self.inhibitors.pop(cookie, None)
            if entry:
                self.bus.unregister_object(entry[3])
            invocation.return_value(None)
        elif method == "IsInhibited":
            (flags,) = params.unpack()
            held = any(f & flags for _, f, _, _ in self.inhibitors.values())
            invocation.return_value(GLib.Variant("(b)", (held,)))
        elif method == "GetInhibitors":
            invocation.return_value(GLib.Variant("(ao)", ([self.path(c) for c in self.inhibitors],)))

    def inhibitor_call(self, conn, sender, path, iface, method, params, invocation):
        cookie = int(path.rsplit("Inhibitor", 1)[1])
        app, flags, reason, _ = self.inhibitors[cookie]
        value = {"GetAppId": ("(s)", app), "GetFlags": ("(u)", flags), "GetReason": ("(s)", reason)}[method]
        invocation.return_value(GLib.Variant(value[0], (value[1],)))

    def owned(self, *_):
        with open(self.log_path, "a", encoding="utf-8") as f:
            f.write("ready\n")


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    manager = Manager(bus, sys.argv[1])
    info = Gio.DBusNodeInfo.new_for_xml(MANAGER_XML).interfaces[0]
    bus.register_object("/org/gnome/SessionManager", info, manager.call, None, None)
    Gio.bus_own_name_on_connection(bus, "org.gnome.SessionManager", Gio.BusNameOwnerFlags.NONE,
                                   manager.owned, None)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
