"""What a window manager does that the tests look at, for one test's display: its keyboard
shortcuts, as passive grabs on the root window for Super (either key, any modifiers) and
Alt+Tab, and its record of the active window. Every key press that reaches the grabs is
appended to a log ("Super_L", "Tab"); "ready" comes first. An active keyboard grab by
another client keeps every key from these grabs. The top-level window holding the X input
focus is published as the root window's _NET_ACTIVE_WINDOW (None while no window has it),
as an EWMH window manager keeps it; nothing else of EWMH is claimed, so programs do not
expect the rest of a window manager.

    fakewm.py LOG          (DISPLAY names the display)
"""

import ctypes
import ctypes.util
import sys
import time

KeyPress, GrabModeAsync, AnyModifier, Mod1Mask, Mod2Mask = 2, 1, 1 << 15, 1 << 3, 1 << 4
PointerRoot, XA_WINDOW, PropModeReplace = 1, 33, 0


class XKeyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int),
                ("y", ctypes.c_int), ("x_root", ctypes.c_int), ("y_root", ctypes.c_int),
                ("state", ctypes.c_uint), ("keycode", ctypes.c_uint), ("same_screen", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xkey", XKeyEvent), ("pad", ctypes.c_long * 24)]


def top_level(x, display, root, window):
    """The child of the root that holds window (0 for None, PointerRoot, the root, or a
    window that went away)."""
    parent, children, count = ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    root_out = ctypes.c_ulong()
    while window not in (0, PointerRoot, root):
        if not x.XQueryTree(display, window, ctypes.byref(root_out), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(count)):
            return 0
        if children:
            x.XFree(children)
        if parent.value == root:
            return window
        window = parent.value
    return 0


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
    x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_int)]
    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                  ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x.XFlush.argtypes = [ctypes.c_void_p]
    # A window may go between two requests about it: its errors are no reason to stop.
    handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
    x.XSetErrorHandler(handler)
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
    net_active = x.XInternAtom(display, b"_NET_ACTIVE_WINDOW", 0)
    active = None
    x.XSync(display, 0)
    with open(sys.argv[1], "a", buffering=1, encoding="utf-8") as log:
        log.write("ready\n")
        event = XEvent()
        while True:
            while x.XPending(display):
                x.XNextEvent(display, ctypes.byref(event))
                if event.type == KeyPress:
                    log.write(names.get(event.xkey.keycode, str(event.xkey.keycode)) + "\n")
            focus, revert = ctypes.c_ulong(), ctypes.c_int()
            x.XGetInputFocus(display, ctypes.byref(focus), ctypes.byref(revert))
            now = top_level(x, display, root, focus.value)
            if now != active:
                active = now
                value = ctypes.c_ulong(now)
                x.XChangeProperty(display, root, net_active, XA_WINDOW, 32, PropModeReplace,
                                  ctypes.byref(value), 1)
                x.XFlush(display)
            time.sleep(0.02)


if __name__ == "__main__":
    main()
