"""A screen reader's view of a running program, over AT-SPI (pyatspi), as JSON on stdout.

    atspiwalk.py tree <application>
        every window of the application and every object below it, one per line:
        {"depth", "role", "name", "value", "text", "states", "extents", "actions", "attributes"}
    atspiwalk.py do <application> <name>
        the first action of the first object of that name (as a screen reader's user
        activates it); exit code 3 when there is none
    atspiwalk.py events <application>
        "ready" once listening (start it before the application: a program asks the
        registry at its start which events anyone listens to), then one line per event an
        object of the application raises, until standard input closes:
        {"t" (time.monotonic() when heard), "type", "role", "name", "detail1", "data", "value"}

Run with the session's environment (its display and session bus, where the accessibility
bus is registered). Exit code 0 when it worked, 2 when the application is not on the bus.
"""

import json
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib


def application(name, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def value_of(obj):
    try:
        v = obj.queryValue()
    except NotImplementedError:
        return None
    text = None
    try:
        text = Atspi.Value.get_text(obj)  # the value as the program words it ("40 min")
    except Exception:  # noqa: BLE001 - older libraries have no text
        pass
    return {"current": v.currentValue, "min": v.minimumValue, "max": v.maximumValue,
            "step": v.minimumIncrement, "text": text}


def text_of(obj):
    try:
        t = obj.queryText()
    except NotImplementedError:
        return None
    return t.getText(0, -1)


def describe(obj, depth):
    states = sorted(pyatspi.stateToString(s) for s in obj.getState().getStates())
    try:
        ext = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        extents = [ext.x, ext.y, ext.width, ext.height]
    except NotImplementedError:
        extents = None
    try:
        action = obj.queryAction()
        actions = [[action.getName(i), action.getLocalizedName(i)] for i in range(action.nActions)]
    except NotImplementedError:
        actions = []
    try:
        attributes = dict(a.split(":", 1) for a in obj.getAttributes())
    except Exception:  # noqa: BLE001
        attributes = {}
    return {"depth": depth, "role": obj.getRoleName(), "name": obj.name, "value": value_of(obj),
            "text": text_of(obj), "states": states, "extents": extents, "actions": actions,
            "attributes": attributes}


def walk(obj, depth, out):
    out.append(describe(obj, depth))
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def tree(name):
    app = application(name)
    if app is None:
        return 2
    out = []
    for i in range(app.childCount):
        walk(app.getChildAtIndex(i), 0, out)
    for row in out:
        print(json.dumps(row, ensure_ascii=False))
    return 0


EVENTS = ["object:state-changed", "object:property-change:accessible-name",
          "object:property-change:accessible-value", "object:value-changed",
          "object:text-changed", "object:children-changed", "focus:"]


def events(name):
    def heard(event):
        try:
            if event.source.getApplication().name != name:
                return
            row = {"t": time.monotonic(), "type": event.type, "role": event.source.getRoleName(),
                   "name": event.source.name, "detail1": event.detail1,
                   "data": event.any_data if isinstance(event.any_data, (str, int)) else None,
                   "value": (value_of(event.source) or {}).get("text")}
        except Exception as e:  # noqa: BLE001 - an object gone meanwhile
            row = {"t": time.monotonic(), "type": event.type, "error": str(e)}
        print(json.dumps(row, ensure_ascii=False), flush=True)

    def stdin_closed(*_):
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(heard, *EVENTS)
    GLib.io_add_watch(sys.stdin.fileno(), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, stdin_closed)
    print("ready", flush=True)
    pyatspi.Registry.start()
    return 0


def find(obj, name):
    if obj.name == name and obj.getRole() != pyatspi.ROLE_FRAME:
        return obj
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        found = find(child, name) if child is not None else None
        if found is not None:
            return found
    return None


def do(app_name, name):
    app = application(app_name)
    if app is None:
        return 2
    obj = find(app, name)
    if obj is None:
        return 3
    obj.queryAction().doAction(0)
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "tree":
        sys.exit(tree(sys.argv[2]))
    if sys.argv[1] == "do":
        sys.exit(do(sys.argv[2], sys.argv[3]))
    sys.exit(events(sys.argv[2]))
