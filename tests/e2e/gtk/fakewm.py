"""A window manager's keyboard shortcuts, for one test's display: passive grabs on the root
window for Super (either key, any modifiers) and Alt+Tab, as a window manager holds them.
Every key press that reaches them is appended to a log ("Super_L", "Tab"); "ready" comes
first. An active keyboard grab by another client keeps every key from these grabs.

    fakewm.py LOG          (DISPLAY names the display)
"""

import ctypes
import ctypes.util
import sys
import time

KeyPress, GrabModeAsync, AnyModifier, Mod1Mask, Mod2Mask = 2, 1, 1 << 15, 1 << 3, 1 << 4


class XKeyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int),
                ("y", ctypes.c_int), ("x_root", ctypes.c_int), ("y_root", ctypes.c_int),
                ("state", ctypes.c_uint), ("keycode", ctypes.c_uint), ("same_screen", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xkey", XKeyEvent), ("pad", ctypes.c_long * 24)]


def main():
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XStringToKeysym.restype = ctypes.c_ulong
    x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XKeysymToKeycode.restype = ctypes.c_ubyte
    x.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong,
                           ctypes.c_int, ctypes.c_int, ctypes.c_int]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("fakewm: cannot open the display")
    root = x.XDefaultRootWindow(display)
    names = {}
    for name, modifiers in (("Super_L", [AnyModifier]), ("Super_R", [AnyModifier]),
                            ("Tab", [Mod1Mask, Mod1Mask | Mod2Mask])):
        code = x.XKeysymToKeycode(display, x.XStringToKeysym(name.encode()))
        names[code] = name
        for m in modifiers:
            x.XGrabKey(display, code, m, root, 0, GrabModeAsync, GrabModeAsync)
    x.XSync(display, 0)
    with open(sys.argv[1], "a", buffering=1, encoding="utf-8") as log:
        log.write("ready\n")
        event = XEvent()
        while True:
            while x.XPending(display):
                x.XNextEvent(display, ctypes.byref(event))
                if event.type == KeyPress:
                    log.write(names.get(event.xkey.keycode, str(event.xkey.keycode)) + "\n")
            time.sleep(0.02)


if __name__ == "__main__":
    main()
