"""End-to-end harness for the native program (lullwick on GTK): one test's desktop.

A NativeSession starts, for one test, an X server with two RandR monitors side by side
(TigerVNC's Xvnc, laid out through its own protocol the way a VNC viewer asks for screens:
1920x1080 at 0,0, primary, and 1280x1024 at 1920,0, as the Wine suite's display), a private
D-Bus session bus (and a stand-in system bus), a stand-in desktop on it (tests/e2e/gtk/fakedesktop.py: a status-notifier
watcher and a notification server that log what they receive, and GNOME's idle monitor on
request), a stand-in window manager's key grabs and active-window record (fakewm.py), other
programs' windows (otherwindow.py), and private HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR folders. It
reuses lwharness's X helpers (xdotool, screenshots, pixels); leaving the session stops only
what it started. Without a window manager a GTK window's X window is its client area.

Needs Debian's python3 with python3-gi (GLib's D-Bus bindings) for the tray menu.
"""

import contextlib
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import time
from pathlib import Path

import lwharness as lw
from gi.repository import Gio, GLib

HERE = Path(__file__).resolve().parent
E2E_GTK_DIR = lw.BUILD / "e2e-gtk"


def _layout_screens(sock_path, monitors):
    """Asks Xvnc, as a VNC viewer would (SetDesktopSize), for one output per monitor."""
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(10)
    s.connect(str(sock_path))

    def recv(n):
        data = b""
        while len(data) < n:
            chunk = s.recv(n - len(data))
            if not chunk:
                raise lw.HarnessError("Xvnc closed the connection during the layout")
            data += chunk
        return data

    try:
        recv(12)
        s.sendall(b"RFB 003.008\n")
        if 1 not in recv(recv(1)[0]):
            raise lw.HarnessError("Xvnc offers no connection without a password")
        s.sendall(b"\x01")
        if struct.unpack(">I", recv(4))[0] != 0:
            raise lw.HarnessError("Xvnc refused the layout connection")
        s.sendall(b"\x01")  # shared
        width, height = struct.unpack(">HH", recv(4))
        recv(16)
        recv(struct.unpack(">I", recv(4))[0])
        encodings = [0, -308]  # raw, and the extended desktop size this message needs
        s.sendall(struct.pack(">BBH", 2, 0, len(encodings)) +
                  b"".join(struct.pack(">i", e) for e in encodings))
        s.sendall(struct.pack(">BBHHHH", 3, 0, 0, 0, width, height))
        total_w = max(x + w for w, h, x, y in monitors)
        total_h = max(y + h for w, h, x, y in monitors)
        msg = struct.pack(">BBHHBB", 251, 0, total_w, total_h, len(monitors), 0)
        for i, (w, h, x, y) in enumerate(monitors):
            msg += struct.pack(">IHHHHI", i + 1, x, y, w, h, 0)
        s.sendall(msg)
        time.sleep(0.5)
    finally:
        s.close()


class WestonUnavailable(lw.HarnessError):
    """Weston is missing here or ends at once: the Wayland tests skip with this message."""


class _Display:
    def __init__(self):
        self.display = None


class NativeSession(lw.Session):
    """One test's display, bus, stand-in desktop and programs. Use as a context manager.

    scale: GDK_SCALE for the programs (None: 1); host: whether a status-notifier host runs;
    server_args: more arguments for the X server (e.g. "-extension", "MIT-SCREEN-SAVER");
    idle_monitor: whether GNOME's idle monitor answers on the bus (see set_last_input);
    wm: "fake" (the stand-in, whose key grabs and active-window record the tests read),
    "openbox" (a real window manager, which waits for events rather than polling: what the
    measurements use) or None.
    """

    def __init__(self, name, monitors=lw.MONITORS, scale=None, host=True, server_args=(),
                 idle_monitor=False, desktop="stand-in", wayland=None, wm="fake"):
        if desktop not in DESKTOPS:
            raise lw.HarnessError(f"no desktop {desktop!r}")
        if wayland not in (None, "headless", "nested"):
            raise lw.HarnessError(f"no Wayland compositor {wayland!r}")
        self.desktop, self.wayland = desktop, wayland
        self.wm = wm
        self.name = re.sub(r"[^A-Za-z0-9_.-]", "_", name)
        self.monitors, self.scale, self.host = monitors, scale, host
        self.server_args, self.idle_monitor = list(server_args), idle_monitor
        self.root = E2E_GTK_DIR / self.name
        self.shots = lw.SHOTS_DIR / self.name
        self.display = _Display()
        self.programs = []
        self._shot_count = 0
        self._servers = []
        self._bus = None
        self.bus_address = None
        self.system_bus_address = None

    def start(self):
        shutil.rmtree(self.root, ignore_errors=True)
        shutil.rmtree(self.shots, ignore_errors=True)
        self.shots.mkdir(parents=True, exist_ok=True)
        for d in ("home", "config", "runtime", "run"):
            (self.root / d).mkdir(parents=True, exist_ok=True)
        os.chmod(self.root / "runtime", 0o700)
        width = max(x + w for w, h, x, y in self.monitors)
        height = max(y + h for w, h, x, y in self.monitors)
        sock = self.root / "run" / "vnc.sock"
        proc, self.display.display = lw._start_server(
            ["Xvnc", "-geometry", f"{width}x{height}", "-depth", "24", "-SecurityTypes", "None",
             "-rfbport", "-1", "-rfbunixpath", str(sock), "-nolisten", "tcp", "-noreset"] +
            self.server_args,
            dict(os.environ), "Xvnc")
        self._servers.append(proc)
        lw.wait_until(sock.exists, 10, "Xvnc's socket")
        _layout_screens(sock, self.monitors)
        lw.wait_until(lambda: self._monitor_count() == len(self.monitors), 10, "the monitors")
        lw._run(["xrandr", "--output", "VNC-0", "--primary"], env=self.env(), timeout=10)
        self._start_bus()
        self.desktop_log = self.root / "desktop.log"
        self.wm_log = self.root / "wm.log"
        if self.desktop != "stand-in":
            return self._start_real_desktop()
        args = [sys.executable, str(HERE / "gtk" / "fakedesktop.py"), str(self.desktop_log)]
        args += [] if self.host else ["--no-host"]
        args += ["--idle-monitor", str(self.root / "last-input")] if self.idle_monitor else []
        self._spawn(args, "fakedesktop")
        if self.wm == "fake":
            self._spawn([sys.executable, str(HERE / "gtk" / "fakewm.py"), str(self.wm_log)], "fakewm")
        elif self.wm == "openbox":
            self._spawn(["openbox", "--sm-disable"], "openbox")
        lw.wait_until(lambda: self._ready(self.desktop_log), 20, "the stand-in desktop")
        if self.wm == "fake":
            lw.wait_until(lambda: self._ready(self.wm_log), 20, "the stand-in window manager")
        elif self.wm == "openbox":
            lw.wait_until(self._wm_running, 20, "openbox")
        if self.wayland:
            self._start_weston()

    def server_pid(self):
        """The X server's process id."""
        return self._servers[0].pid

    def _wm_running(self):
        r = lw._run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(), timeout=10,
                    check=False)
        return b"window id" in r.stdout

    # --- Wayland: Weston beside the X display, headless or nested in it ---
    WAYLAND_SOCKET = "wayland-lw"  # in the session's own runtime folder
    WAYLAND_OUTPUT = (1920, 1080)     # the headless output
    NESTED_OUTPUTS = (2, 1280, 720)   # count, width, height of the nested outputs

    def _start_weston(self):
        """Weston with its desktop shell and the pixman renderer (so that its screenshooter,
        allowed by --debug, can read the outputs back): headless with one output, or as
        windows on the X display with two. LULLWICK_WESTON names another weston to run.
        Raises WestonUnavailable where Weston is missing or ends at once (a machine without
        what it needs); a Weston that runs but never gets ready is the harness's failure."""
        weston = os.environ.get("LULLWICK_WESTON", "weston")
        if not shutil.which(weston):
            raise WestonUnavailable(f"Weston cannot start here: {weston!r} is not installed")
        own_log = self.shots / "weston-own.log"
        args = [weston, f"--socket={self.WAYLAND_SOCKET}", "--use-pixman", "--debug",
                "--no-config", "--idle-time=0", f"--log={own_log}"]
        if self.wayland == "headless":
            w, h = self.WAYLAND_OUTPUT
            args += ["--backend=headless-backend.so", f"--width={w}", f"--height={h}"]
        else:
            count, w, h = self.NESTED_OUTPUTS
            args += ["--backend=x11-backend.so", f"--output-count={count}", f"--width={w}",
                     f"--height={h}"]
        self._spawn(args, "weston")
        proc = self._servers[-1]
        socket_path = self.root / "runtime" / self.WAYLAND_SOCKET

        def ready():
            if proc.poll() is not None:
                raise WestonUnavailable(
                    f"Weston cannot start here: {self._weston_error(proc.returncode)}")
            return socket_path.exists() and self._weston_says(
                "launching '/usr/lib/x86_64-linux-gnu/weston-desktop-shell'")
        lw.wait_until(ready, 60, "weston and its desktop shell")
        time.sleep(1)  # the shell's first frame

    def _weston_error(self, code):
        """The first line of Weston's logs that says what went wrong, else its exit code."""
        lines = []
        for name in ("weston-own.log", "weston.log"):
            log = self.shots / name
            if log.exists():
                lines += [line.strip() for line in log.read_text(errors="replace").splitlines()
                          if line.strip()]
        for line in lines:
            if re.search(r"fatal|error|failed|cannot|could not|unable", line, re.IGNORECASE):
                return re.sub(r"^\[[0-9:.]+\]\s*", "", line)
        return f"it ended at once with exit code {code}" + (f" ({lines[-1]})" if lines else "")

    def _weston_says(self, text):
        log = self.shots / "weston-own.log"
        return log.exists() and text in log.read_text(errors="replace")

    def wayland_env(self):
        """A program's environment on the compositor (as in a Wayland session, the X display
        stays named for Xwayland's programs)."""
        return {"WAYLAND_DISPLAY": self.WAYLAND_SOCKET, "GDK_BACKEND": "wayland",
                "XDG_SESSION_TYPE": "wayland"}

    def wayland_screenshot(self, label):
        """Every output of the compositor side by side, through its screenshooter."""
        self._shot_count += 1
        folder = self.root / "wayland-shots"
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir()
        subprocess.run(["weston-screenshooter"], env=self.env(self.wayland_env()), timeout=30,
                       cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        pngs = sorted(folder.glob("*.png"))
        if not pngs:
            raise lw.HarnessError("weston's screenshooter wrote nothing")
        png = self.shots / f"{self._shot_count:02d}-{label}.png"
        shutil.copyfile(pngs[-1], png)
        ppm = folder / "shot.ppm"
        lw._run(["/usr/bin/convert", str(png), "-depth", "8", f"ppm:{ppm}"], timeout=30)
        return lw.Image(ppm)

    def _start_real_desktop(self):
        """The window manager, then the panel with its status tray, then the notification
        daemon, each once it is up; the bus monitor logs what they hear."""
        channels = self.root / "config" / "xfce4" / "xfconf" / "xfce-perchannel-xml"
        channels.mkdir(parents=True, exist_ok=True)
        (channels / "xfce4-panel.xml").write_text(PANEL_CONFIG, encoding="utf-8")
        (channels / "xfce4-notifyd.xml").write_text(NOTIFYD_CONFIG, encoding="utf-8")
        self._spawn([sys.executable, str(HERE / "gtk" / "busmonitor.py"), str(self.desktop_log)],
                    "busmonitor")
        lw.wait_until(lambda: self._ready(self.desktop_log), 20, "the bus monitor")
        self._spawn(DESKTOPS[self.desktop], self.desktop)
        lw.wait_until(self.window_manager, 30, f"{self.desktop} to manage the screen")
        self._spawn(["xfce4-panel", "--sm-client-disable"], "xfce4-panel")
        lw.wait_until(lambda: self.name_owner("org.kde.StatusNotifierWatcher"), 30,
                      "the panel's status tray")
        lw.wait_until(lambda: self.panel_window(), 30, "the panel on the screen")
        self._spawn([NOTIFYD], "xfce4-notifyd")
        lw.wait_until(lambda: self.name_owner("org.freedesktop.Notifications"), 30,
                      "the notification daemon")

    def window_manager(self):
        """The name the running window manager gives itself (_NET_SUPPORTING_WM_CHECK), or None."""
        r = lw._run(["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"], env=self.env(),
                    timeout=10, check=False)
        m = re.search(rb"window id # (0x[0-9a-fA-F]+)", r.stdout)
        if not m:
            return None
        r = lw._run(["xprop", "-id", m.group(1).decode(), "-notype", "_NET_WM_NAME"],
                    env=self.env(), timeout=10, check=False)
        m = re.search(rb'= "(.*)"', r.stdout)
        return m.group(1).decode() if m else None

    def name_owner(self, name):
        """The unique name owning a bus name, or None."""
        try:
            (owner,) = self._call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus", "GetNameOwner",
                                  GLib.Variant("(s)", (name,)), "(s)")
            return owner
        except GLib.Error:
            return None

    def panel_window(self):
        """The panel's window on the primary monitor, or None."""
        r = self.xdotool("search", "--onlyvisible", "--class", "^xfce4-panel$", check=False)
        for xid in r.stdout.decode().split():
            w = lw.Window(self, xid, "xfce4-panel")
            left, top, width, height = w.geometry()
            if width > 500 and height < 100:
                return w
        return None

    def tray_icon_point(self, timeout=20):
        """Where the panel shows the program's icon (root coordinates of its middle): the
        status tray sits at the panel's right end, and the icon is the drawn clock face there
        (its teal disc: a host shows a stand-in picture until it has read the icon)."""
        def find():
            panel = self.panel_window()
            if panel is None:
                return None
            left, top, width, height = panel.geometry()
            shot = self.screenshot("panel")
            teal = lw.PALETTE["Teal"]
            xs, ys = [], []
            for y in range(top, top + height):
                for x in range(left + width - 100, left + width):
                    if sum(abs(a - b) for a, b in zip(shot.pixel(x, y), teal)) < 40:
                        xs.append(x)
                        ys.append(y)
            if len(xs) < 20:
                return None
            return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2
        return lw.wait_until(find, timeout, "the program's icon in the panel", interval=0.5)

    def choose_in_panel_menu(self, label):
        """Opens the program's menu through the panel (a click on its icon, the panel then
        reads the exported menu) and chooses the item with this caption with the keyboard,
        as a user would (the arrow keys pass over separators and disabled items)."""
        reachable = [e["label"] for e in self.tray_menu()
                     if not e["separator"] and e["enabled"] and e["visible"]]
        position = reachable.index(label)
        self.click_at(*self.tray_icon_point())
        lw.wait_until(self.open_menus, 10, "the panel's menu")
        for _ in range(position + 1):
            self.xdotool("key", "Down")
            time.sleep(0.1)
        self.xdotool("key", "Return")
        lw.wait_until(lambda: not self.open_menus(), 10, "the menu to close")

    def _xprop(self, xid, *names):
        return lw._run(["xprop", "-id", str(xid), "-notype"] + list(names), env=self.env(),
                       timeout=10, check=False).stdout.decode()

    def wm_state(self, xid):
        """The window's ICCCM state as the window manager set it ("Normal", "Iconic",
        "Withdrawn"), or None before it managed the window."""
        m = re.search(r"window state: (\w+)", self._xprop(xid, "WM_STATE"))
        return m.group(1) if m else None

    def net_wm_state(self, xid):
        """The _NET_WM_STATE names without their prefix (e.g. {"FULLSCREEN", "ABOVE"})."""
        return set(re.findall(r"_NET_WM_STATE_(\w+)", self._xprop(xid, "_NET_WM_STATE")))

    def frame_extents(self, xid):
        """(left, right, top, bottom) of the frame the window manager put around the window."""
        m = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self._xprop(xid, "_NET_FRAME_EXTENTS"))
        return tuple(int(v) for v in m.groups()) if m else (0, 0, 0, 0)

    def work_area(self):
        """The primary monitor's work area (left, top, width, height): the window manager's
        _NET_WORKAREA of the current desktop within the primary monitor's bounds."""
        r = lw._run(["xprop", "-root", "-notype", "_NET_WORKAREA"], env=self.env(), timeout=10)
        l, t, w, h = (int(v) for v in re.findall(r"\d+", r.stdout.decode().split("=", 1)[1])[:4])
        mw, mh, mx, my = self.monitors[0]
        left, top = max(l, mx), max(t, my)
        right, bottom = min(l + w, mx + mw), min(t + h, my + mh)
        return left, top, right - left, bottom - top

    def open_menus(self):
        """Ids of the menus on the screen (any program's popup or drop-down menu)."""
        found = []
        for xid in self.visible_windows():
            if re.search(r"_NET_WM_WINDOW_TYPE_(POPUP|DROPDOWN)_MENU", self._xprop(xid, "_NET_WM_WINDOW_TYPE")):
                found.append(xid)
        return found

    def stacking(self):
        """The window manager's managed windows, bottom to top, as decimal ids."""
        r = lw._run(["xprop", "-root", "-notype", "_NET_CLIENT_LIST_STACKING"], env=self.env(),
                    timeout=10, check=False)
        return [str(int(h, 16)) for h in re.findall(r"0x[0-9a-fA-F]+", r.stdout.decode())]

    def notice_windows(self):
        """The notification daemon's windows on the screen."""
        r = self.xdotool("search", "--onlyvisible", "--class", "^xfce4-notifyd$", check=False)
        return r.stdout.decode().split()

    def _monitor_count(self):
        r = lw._run(["xrandr", "--listmonitors"], env=self.env(), timeout=10, check=False)
        m = re.match(rb"Monitors: (\d+)", r.stdout)
        return int(m.group(1)) if m else 0

    def _start_bus(self):
        self.bus_address = self._start_dbus("bus")
        # A stand-in system bus too (programs subscribe there to logind's sleep signals, and
        # some refuse to start without one); no service answers on it.
        self.system_bus_address = self._start_dbus("system_bus")

    def _start_dbus(self, socket_name):
        # With the session's environment: the services a bus starts on demand (dconf, for a
        # program's GSettings) keep their files in the session's folders, not the user's.
        proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                                 "--address=unix:path=" + str(self.root / "run" / socket_name)],
                                env=self.env(), stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, start_new_session=True)
        self._servers.append(proc)
        line = proc.stdout.readline().decode().strip()
        proc.stdout.close()
        if not line:
            raise lw.HarnessError("dbus-daemon gave no address")
        return line

    def _spawn(self, args, label):
        log = open(self.shots / f"{label}.log", "ab")
        proc = subprocess.Popen(args, env=self.env(), stdout=log, stderr=log, start_new_session=True)
        log.close()
        self._servers.append(proc)

    @staticmethod
    def _ready(path):
        return path.is_file() and path.read_text(encoding="utf-8").startswith("ready\n")

    def close(self):
        for p in self.programs:
            p.stop()
        if self._bus is not None:
            with contextlib.suppress(GLib.Error):
                self._bus.close_sync(None)
            self._bus = None
        for p in reversed(self._servers):
            lw._stop_process(p)
        self._servers = []

    def env(self, extra=None):
        env = dict(os.environ)
        for k in ("WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            env.pop(k, None)
        env.update({"HOME": str(self.root / "home"), "XDG_CONFIG_HOME": str(self.root / "config"),
                    "XDG_RUNTIME_DIR": str(self.root / "runtime"), "GDK_BACKEND": "x11",
                    "NO_AT_BRIDGE": "1", "LANG": "C.UTF-8", "GTK_A11Y": "none"})
        if self.display.display:
            env["DISPLAY"] = self.display.display
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        if self.system_bus_address:
            env["DBUS_SYSTEM_BUS_ADDRESS"] = self.system_bus_address
        if self.scale:
            env["GDK_SCALE"] = str(self.scale)
        if extra:
            env.update(extra)
        return env

    # --- programs ---
    BUILD_PRESET = "linux-gtk"

    def command(self, exe, args):
        return [str(exe)] + [str(a) for a in args]

    def processes(self, name="lullwick"):
        """Pids of processes of this session (its HOME) running the named executable."""
        def runs_it(pid):
            return os.path.basename(os.readlink(f"/proc/{pid}/exe")) == name
        return lw.pids_with(f"HOME={self.root / 'home'}".encode(), runs_it)

    # --- other programs' windows, and what the window manager says of them ---
    def open_window(self, title, left, top, width, height, kind=None, states=(), frame=None):
        """Another program's window (otherwindow.py) once it shows and has the input focus:
        (its Program, its Window). kind: its _NET_WM_WINDOW_TYPE (e.g. "desktop"); states:
        its _NET_WM_STATE names; frame: the (left, right, top, bottom) _NET_FRAME_EXTENTS."""
        args = [HERE / "gtk" / "otherwindow.py", title, left, top, width, height]
        args += ["--type", kind] if kind else []
        args += ["--state", ",".join(states)] if states else []
        args += ["--frame", ",".join(map(str, frame))] if frame else []
        program = self.start_program(sys.executable, args)
        window = self.wait_window(title, timeout=20)
        window.focus()
        return program, window

    def active_window(self):
        """The root window's _NET_ACTIVE_WINDOW as a decimal id ("0" for None)."""
        r = lw._run(["xprop", "-root", "-notype", "_NET_ACTIVE_WINDOW"], env=self.env(), timeout=10)
        m = re.search(rb"window id # (0x[0-9a-fA-F]+)", r.stdout)
        return str(int(m.group(1), 16)) if m else "0"

    def set_last_input(self, when=None):
        """Tells the stand-in idle monitor when the last input was (Unix seconds; now)."""
        when = time.time() if when is None else when
        (self.root / "last-input").write_text(str(int(when * 1000)), encoding="utf-8")

    # --- files ---
    def config_path(self, relative):
        return self.root / "config" / relative

    def read_config(self, relative):
        path = self.config_path(relative)
        return path.read_bytes() if path.is_file() else None

    def write_config(self, relative, text):
        path = self.config_path(relative)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")

    # --- the stand-ins' logs ---
    def desktop_events(self, kind=None):
        events = []
        for line in self.desktop_log.read_text(encoding="utf-8").splitlines():
            if line.startswith("{"):
                record = json.loads(line)
                if kind is None or record["event"] == kind:
                    events.append(record)
        return events

    def wm_keys(self):
        return [k for k in self.wm_log.read_text(encoding="utf-8").splitlines() if k != "ready"]

    # --- the tray item and its menu, over the session bus ---
    def bus(self):
        if self._bus is None:
            flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
                     Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
            self._bus = Gio.DBusConnection.new_for_address_sync(self.bus_address, flags, None, None)
        return self._bus

    def _call(self, name, path, iface, method, args, reply):
        return self.bus().call_sync(name, path, iface, method, args,
                                    GLib.VariantType(reply) if reply else None,
                                    Gio.DBusCallFlags.NONE, 5000, None).unpack()

    def tray_item(self, timeout=20):
        """(bus name, object path) of the registered status-notifier item."""
        items = lw.wait_until(lambda: self.desktop_events("item"), timeout, "a tray item")
        return items[-1]["bus"], items[-1]["path"]

    def tray_property(self, prop):
        name, path = self.tray_item()
        (value,) = self._call(name, path, "org.freedesktop.DBus.Properties", "Get",
                              GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", prop)), "(v)")
        return value

    def tray_menu(self):
        """The exported menu, top to bottom: dicts of id, label, enabled, separator."""
        name, _ = self.tray_item()
        menu = self.tray_property("Menu")
        _, (_, _, children) = self._call(name, menu, "com.canonical.dbusmenu", "GetLayout",
                                         GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
        entries = []
        for child in children:
            cid, props, _ = child
            entries.append({"id": cid, "label": props.get("label", ""),
                            "enabled": props.get("enabled", True),
                            "separator": props.get("type") == "separator",
                            "visible": props.get("visible", True)})
        return entries

    def tray_click(self, label):
        """Chooses the menu item with this caption, as a host does on a click."""
        name, _ = self.tray_item()
        menu = self.tray_property("Menu")
        entry = next((e for e in self.tray_menu() if e["label"] == label), None)
        if entry is None:
            raise lw.HarnessError(f"no tray menu item {label!r}")
        self._call(name, menu, "com.canonical.dbusmenu", "Event",
                   GLib.Variant("(isvu)", (entry["id"], "clicked", GLib.Variant("i", 0),
                                           int(time.time()) & 0xFFFFFFFF)), None)
        time.sleep(0.2)


# What each desktop runs: the stand-ins, or Xfce's window manager or Openbox beside Xfce's
# panel and notification daemon (Debian's packages).
DESKTOPS = {
    "stand-in": None,
    "xfce": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "openbox": ["openbox", "--sm-disable"],
}
NOTIFYD = "/usr/lib/x86_64-linux-gnu/xfce4/notifyd/xfce4-notifyd"

# One panel along the top of the primary monitor: the applications menu, the task list and,
# at the right end, the status tray (the StatusNotifierItem host and watcher).
PANEL_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="output-name" type="string" value="Primary"/>
      <property name="icon-size" type="uint" value="16"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
        <value type="int" value="3"/>
        <value type="int" value="4"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="applicationsmenu"/>
    <property name="plugin-2" type="string" value="tasklist"/>
    <property name="plugin-3" type="string" value="separator">
      <property name="expand" type="bool" value="true"/>
      <property name="style" type="uint" value="0"/>
    </property>
    <property name="plugin-4" type="string" value="systray">
      <property name="square-icons" type="bool" value="true"/>
    </property>
  </property>
</channel>
"""
# Notices at the bottom right of the primary monitor, away from the windows under test.
NOTIFYD_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-notifyd" version="1.0">
  <property name="notify-location" type="uint" value="3"/>
  <property name="do-fadeout" type="bool" value="false"/>
  <property name="do-slideout" type="bool" value="false"/>
  <property name="primary-monitor" type="uint" value="1"/>
</channel>
"""


def session_for(test, name, **kwargs):
    """A NativeSession entered for one unittest test and left by its clean-up."""
    s = NativeSession(name, **kwargs)
    s.__enter__()
    test.addCleanup(s.__exit__, None, None, None)
    return s
