"""What the real desktop's services hear and answer on one test's session bus, logged in the
stand-in desktop's format (fakedesktop.py) so that a test reads either the same way: a status
notifier item's registration with the watcher, each notification (with the id the server
answered) and each closed notification. The monitor only listens (the bus's monitoring
interface), so the real panel and notification daemon do the work; "ready" comes first.

    busmonitor.py LOG          (DBUS_SESSION_BUS_ADDRESS names the bus)

Records, one JSON object a line:
    {"event": "item", "bus": NAME, "path": PATH}
    {"event": "notify", "app", "replaces", "icon", "summary", "body", "timeout", "id", "sender"}
    {"event": "closed", "id": ID, "reason": REASON}   (1 expired, 2 dismissed, 3 closed by a call)
    {"event": "close", "id": ID}                      (a CloseNotification call)
"""

import json
import os
import sys

from gi.repository import Gio, GLib

RULES = [
    "type='method_call',interface='org.freedesktop.Notifications'",
    "type='method_call',interface='org.kde.StatusNotifierWatcher',member='RegisterStatusNotifierItem'",
    "type='signal',interface='org.freedesktop.Notifications'",
    "type='method_return'",
    "type='error'",
]


class Monitor:
    def __init__(self, log):
        self.log = log
        self.calls = {}  # (sender, serial) -> the notification's record, until its answer

    def write(self, record):
        self.log.write(json.dumps(record) + "\n")

    def message(self, m):
        kind = m.get_message_type()
        if kind == Gio.DBusMessageType.METHOD_CALL:
            member, body = m.get_member(), m.get_body()
            if member == "Notify" and body is not None:
                app, replaces, icon, summary, text, _, _, timeout = body.unpack()
                self.calls[(m.get_sender(), m.get_serial())] = {
                    "event": "notify", "app": app, "replaces": replaces, "icon": icon,
                    "summary": summary, "body": text, "timeout": timeout, "sender": m.get_sender()}
            elif member == "CloseNotification" and body is not None:
                self.write({"event": "close", "id": body.unpack()[0]})
            elif member == "RegisterStatusNotifierItem" and body is not None:
                (service,) = body.unpack()
                # An item may give its object path only: it lives on the caller's connection.
                if service.startswith("/"):
                    name, path = m.get_sender(), service
                else:
                    name, path = service, "/StatusNotifierItem"
                self.write({"event": "item", "bus": name, "path": path})
        elif kind in (Gio.DBusMessageType.METHOD_RETURN, Gio.DBusMessageType.ERROR):
            record = self.calls.pop((m.get_destination(), m.get_reply_serial()), None)
            if record is not None:
                body = m.get_body()
                record["id"] = body.unpack()[0] if kind == Gio.DBusMessageType.METHOD_RETURN and body else None
                self.write(record)
        elif kind == Gio.DBusMessageType.SIGNAL and m.get_member() == "NotificationClosed":
            nid, reason = m.get_body().unpack()
            self.write({"event": "closed", "id": nid, "reason": reason})


def main():
    log = open(sys.argv[1], "a", buffering=1, encoding="utf-8")
    monitor = Monitor(log)
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
             Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    bus = Gio.DBusConnection.new_for_address_sync(os.environ["DBUS_SESSION_BUS_ADDRESS"], flags,
                                                  None, None)

    def incoming(connection, message, is_incoming):
        if not is_incoming:
            return message
        if (message.get_destination() == connection.get_unique_name() and
                message.get_message_type() != Gio.DBusMessageType.METHOD_CALL):
            return message  # the answer to becoming a monitor
        GLib.idle_add(monitor.message, message)
        return None  # a monitor answers nothing: the bus would drop it

    bus.add_filter(incoming)
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                  "org.freedesktop.DBus.Monitoring", "BecomeMonitor",
                  GLib.Variant("(asu)", (RULES, 0)), None, Gio.DBusCallFlags.NONE, 5000, None)
    log.write("ready\n")
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
