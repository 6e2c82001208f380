"""The one answer Wine waits for from a window manager, for a display that has none: the
ICCCM state (WM_STATE) of each top-level window, Normal once it is mapped and Withdrawn
once it is unmapped, as a window manager sets it. Nothing else: windows are not reparented,
moved, framed or focused, so a Wine window's X window stays its client area.

Wine's X11 driver hands a window with a caption, a full-screen one or an activated one to
the window manager, and before it unmaps such a window it waits up to two seconds for the
manager to have put the window in the Normal state: without an answer every hide of such
a window costs two seconds, with the program's thread blocked.

    wmstate.py            (DISPLAY names the display; "ready" on standard output once on)
"""

import ctypes
import ctypes.util
import sys

DestroyNotify, UnmapNotify, MapNotify = 17, 18, 19
SubstructureNotifyMask, PropModeReplace = 1 << 19, 0
WithdrawnState, NormalState = 0, 1


class XMapEvent(ctypes.Structure):
    # XUnmapEvent and XDestroyWindowEvent have the same layout up to the window.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]


def main():
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                  ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    # A window may go before its state is set: its errors are no reason to stop.
    handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
    x.XSetErrorHandler(handler)
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("wmstate: cannot open the display")
    root = x.XDefaultRootWindow(display)
    wm_state = x.XInternAtom(display, b"WM_STATE", 0)
    # Told of the root's children only: no redirect, so every request goes through unchanged.
    x.XSelectInput(display, root, SubstructureNotifyMask)
    x.XSync(display, 0)
    print("ready", flush=True)
    override = set()  # mapped override-redirect windows: no window manager's business
    event = XEvent()
    while True:
        x.XNextEvent(display, ctypes.byref(event))
        e = event.xmap
        if e.type == DestroyNotify:
            override.discard(e.window)
            continue
        if e.type == MapNotify and e.event == root:
            if e.override_redirect:
                override.add(e.window)
                continue
            state = NormalState
        elif e.type == UnmapNotify and e.event == root and not e.send_event:
            if e.window in override:
                override.discard(e.window)
                continue
            state = WithdrawnState
        else:
            continue
        data = (ctypes.c_ulong * 2)(state, 0)  # the state and no icon window
        x.XChangeProperty(display, e.window, wm_state, wm_state, 32, PropModeReplace, data, 2)
        x.XFlush(display)


if __name__ == "__main__":
    main()
