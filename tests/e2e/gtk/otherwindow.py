"""Another program's top-level window, for one test's display: a plain X window at the
given place and size (root coordinates, its client area), with the EWMH properties a window
manager or the program would set on it, that takes the X input focus once it is mapped and
stays until the process is stopped.

    otherwindow.py TITLE X Y WIDTH HEIGHT [--type desktop|dock] [--state NAME[,NAME...]]
                   [--frame LEFT,RIGHT,TOP,BOTTOM]

--state names _NET_WM_STATE_<NAME> atoms (FULLSCREEN, MAXIMIZED_VERT, ...); --frame is the
_NET_FRAME_EXTENTS a reparenting window manager would publish for its frame.
"""

import argparse
import ctypes
import ctypes.util
import sys
import time

XA_ATOM, XA_CARDINAL, PropModeReplace, RevertToParent = 4, 6, 0, 2
StructureNotifyMask, MapNotify = 1 << 17, 19


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("title")
    parser.add_argument("geometry", type=int, nargs=4)
    parser.add_argument("--type")
    parser.add_argument("--state", default="")
    parser.add_argument("--frame")
    args = parser.parse_args()

    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                      ctypes.c_ulong]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                  ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("otherwindow: cannot open the display")
    root = x.XDefaultRootWindow(display)
    left, top, width, height = args.geometry
    w = x.XCreateSimpleWindow(display, root, left, top, width, height, 0, 0, 0x336699)
    x.XStoreName(display, w, args.title.encode())

    def atom(name):
        return x.XInternAtom(display, name.encode(), 0)

    def put(name, kind, values):
        data = (ctypes.c_ulong * len(values))(*values)  # 32-bit items travel as longs
        x.XChangeProperty(display, w, atom(name), kind, 32, PropModeReplace, data, len(values))

    if args.type:
        put("_NET_WM_WINDOW_TYPE", XA_ATOM, [atom("_NET_WM_WINDOW_TYPE_" + args.type.upper())])
    states = [s for s in args.state.split(",") if s]
    if states:
        put("_NET_WM_STATE", XA_ATOM, [atom("_NET_WM_STATE_" + s.upper()) for s in states])
    if args.frame:
        put("_NET_FRAME_EXTENTS", XA_CARDINAL, [int(v) for v in args.frame.split(",")])
    x.XSelectInput(display, w, StructureNotifyMask)
    x.XMapWindow(display, w)
    event = XEvent()
    while True:
        x.XNextEvent(display, ctypes.byref(event))
        if event.type == MapNotify:
            break
    x.XSetInputFocus(display, w, RevertToParent, 0)
    x.XSync(display, 0)
    while True:
        time.sleep(1)


if __name__ == "__main__":
    main()
