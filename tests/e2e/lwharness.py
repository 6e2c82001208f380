"""End-to-end harness: Windows programs under Wine on a virtual two-monitor X display.

A Session starts, for one test, a display (Xvfb with a nested Xephyr: two monitors side by
side, 1920x1080 at 0,0 and 1280x1024 at 1920,0), a private copy of a Wine prefix made once
below build/, and the programs the test runs; it screenshots, reads pixels, moves, clicks
and types through xdotool, and reads and writes the prefix's files and registry. Leaving the
session stops only what it started. Every wait has a bound; screenshots stay below
build/e2e-shots/<test>/ for a human to look at.

Wine limits the tests design around: keys from xdotool reach a low-level keyboard hook only
while a Wine window has the X input focus (Window.key focuses first); the hook's flags do
not carry the Alt bit; there is no real per-monitor pixel-density change; the foreground
lock is not simulated. Without a window manager a Wine window's X window is its client area,
so client coordinates are X-window coordinates. The one thing of a window manager's that
Wine waits for, each window's ICCCM state, comes from a stand-in (wmstate.py): without it
every hide of a captioned or full-screen window would stall the program for two seconds.

Python 3 standard library only.
"""

import argparse
import contextlib
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from fractions import Fraction
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / "build"
E2E_DIR = BUILD / "e2e"
SHOTS_DIR = BUILD / "e2e-shots"
BASE_READY = "4"  # bump when the base prefix's set-up changes: a new version, a new folder
BASE_PREFIX = E2E_DIR / f"wine-base-{BASE_READY}"

MONITORS = ((1920, 1080, 0, 0), (1280, 1024, 1920, 0))  # width, height, left, top
# How long a program may take to show its first window.
START_TIMEOUT = 150

WINE_ENV = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}


class HarnessError(RuntimeError):
    pass


def wait_until(predicate, timeout, what, interval=0.1):
    """Polls predicate until it returns a true value (returned) or timeout seconds pass."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise HarnessError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def _run(args, env=None, timeout=60, check=True, input_bytes=None):
    try:
        r = subprocess.run(args, env=env, input=input_bytes, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=timeout)
    except subprocess.TimeoutExpired as e:
        raise HarnessError(f"{args[0]} did not finish within {timeout} s") from e
    if check and r.returncode != 0:
        raise HarnessError(f"{' '.join(map(str, args))} failed ({r.returncode}): "
                           f"{r.stderr.decode(errors='replace').strip()}")
    return r


def _stop_process(proc, grace=5):
    """Stops a process we started (its whole process group), bounded."""
    if proc is None or proc.poll() is not None:
        return
    with contextlib.suppress(ProcessLookupError):
        os.killpg(proc.pid, signal.SIGTERM)
    try:
        proc.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(proc.pid, signal.SIGKILL)
        proc.wait(timeout=grace)


def _start_server(args, env, what):
    """Starts an X server with -displayfd and returns (process, ":N")."""
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(args + ["-displayfd", str(write_fd)], env=env,
                            pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(write_fd)
    number = b""
    deadline = time.monotonic() + 20
    try:
        os.set_blocking(read_fd, False)
        while not number.endswith(b"\n"):
            if proc.poll() is not None:
                raise HarnessError(f"{what} exited at start ({proc.returncode})")
            if time.monotonic() >= deadline:
                raise HarnessError(f"{what} gave no display number within 20 s")
            try:
                chunk = os.read(read_fd, 16)
                if chunk == b"":
                    if not number:
                        time.sleep(0.05)
                        continue
                    break
                number += chunk
            except BlockingIOError:
                time.sleep(0.05)
    except BaseException:
        _stop_process(proc)
        raise
    finally:
        os.close(read_fd)
    return proc, ":" + number.decode().strip()


class Display:
    """Xvfb with a nested Xephyr that shows Wine two monitors side by side, and the stand-in
    that sets the windows' ICCCM state on it (wmstate.py); or, with wm="openbox", a real
    window manager in its place (it frames, places and focuses windows, so only the cases
    written for it use it)."""

    def __init__(self, monitors=MONITORS, wm=None):
        self.monitors = monitors
        self.wm = wm
        self.outer = self.inner = None
        self._xvfb = self._xephyr = self._wmstate = None

    def start(self):
        width = max(m[2] + m[0] for m in self.monitors)
        height = max(m[3] + m[1] for m in self.monitors)
        env = dict(os.environ)
        self._xvfb, self.outer = _start_server(
            ["Xvfb", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"], env, "Xvfb")
        env["DISPLAY"] = self.outer
        screens = []
        for w, h, x, y in self.monitors:
            screens += ["-screen", f"{w}x{h}+{x}+{y}"]
        try:
            self._xephyr, self.inner = _start_server(
                ["Xephyr", "+xinerama"] + screens + ["-nolisten", "tcp"], env, "Xephyr")
            if self.wm == "openbox":
                self._start_openbox(dict(env, DISPLAY=self.inner))
            else:
                self._start_wmstate(dict(env, DISPLAY=self.inner))
        except BaseException:
            self.stop()
            raise
        return self

    def _start_wmstate(self, env):
        script = Path(__file__).with_name("wmstate.py")
        self._wmstate = subprocess.Popen([sys.executable, str(script)], env=env,
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                         start_new_session=True)
        os.set_blocking(self._wmstate.stdout.fileno(), False)
        said = b""
        def ready():
            nonlocal said
            if self._wmstate.poll() is not None:
                raise HarnessError(f"wmstate.py exited at start ({self._wmstate.returncode})")
            said += self._wmstate.stdout.read() or b""
            return b"ready" in said
        wait_until(ready, 20, "the window-state stand-in", interval=0.05)

    def _start_openbox(self, env):
        self._wmstate = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                         start_new_session=True)
        def running():
            if self._wmstate.poll() is not None:
                raise HarnessError(f"openbox exited at start ({self._wmstate.returncode})")
            r = _run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, timeout=10,
                     check=False)
            return b"window id" in r.stdout
        wait_until(running, 20, "openbox", interval=0.05)

    def stop(self):
        _stop_process(self._wmstate)
        if self._wmstate is not None:
            self._wmstate.stdout.close()
        _stop_process(self._xephyr)
        _stop_process(self._xvfb)
        self._wmstate = self._xephyr = self._xvfb = None

    @property
    def display(self):
        return self.inner


def _wine_env(prefix, display=None):
    env = dict(os.environ)
    env.update(WINE_ENV)
    env["WINEPREFIX"] = str(prefix)
    if display:
        env["DISPLAY"] = display
    else:
        env.pop("DISPLAY", None)
    return env


def _configure_prefix(prefix):
    """Registry set-up every Lullwick prefix needs: two monitors without XRandR, and fonts
    that carry Arabic glyphs for the dialog faces."""
    lines = ["Windows Registry Editor Version 5.00", "",
             r"[HKEY_CURRENT_USER\Software\Wine\X11 Driver]", '"UseXRandR"="N"', "",
             r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]"]
    for face in ("MS Shell Dlg", "MS Shell Dlg 2", "Tahoma", "Segoe UI"):
        lines.append(f'"{face}"="DejaVu Sans"')
    reg = Path(prefix) / "drive_c" / "lullwick-setup.reg"
    reg.write_text("\r\n".join(lines) + "\r\n", encoding="utf-16")
    env = _wine_env(prefix)
    _run(["wine", "regedit", "/S", "C:\\lullwick-setup.reg"], env=env, timeout=120)
    reg.unlink()
    _run(["wineserver", "-w"], env=env, timeout=120, check=False)
    user_reg = (Path(prefix) / "user.reg").read_text(encoding="utf-8", errors="replace")
    if '"UseXRandR"="N"' not in user_reg:
        raise HarnessError(f"the set-up of {prefix} did not reach its registry")


def prepare_prefix(prefix):
    """Makes a Wine prefix once (no Mono or Gecko installers) and configures it; reused
    while its marker says it is ready. Safe against parallel callers (a file lock)."""
    prefix = Path(prefix)
    prefix.parent.mkdir(parents=True, exist_ok=True)
    marker = prefix / ".lullwick-ready"
    with open(str(prefix) + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if marker.exists() and marker.read_text().strip() == BASE_READY:
            return prefix
        shutil.rmtree(prefix, ignore_errors=True)
        prefix.mkdir(parents=True)
        env = _wine_env(prefix)
        _run(["wineboot", "-i"], env=env, timeout=300, check=False)
        _run(["wineserver", "-w"], env=env, timeout=300, check=False)
        (prefix / "drive_c").mkdir(exist_ok=True)
        _configure_prefix(prefix)
        marker.write_text(BASE_READY)
    return prefix


def _copy_prefix(base, dest):
    """A private prefix: the Windows folder hard-linked (Wine never writes there in place),
    everything else copied, so registry and user files start fresh for each test."""
    with open(str(base) + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_SH)  # never while the base is being made
        _copy_tree(base, dest)


def _copy_tree(base, dest):
    shutil.rmtree(dest, ignore_errors=True)
    dest.mkdir(parents=True)
    for item in base.iterdir():
        target = dest / item.name
        if item.name == "drive_c":
            target.mkdir()
            for sub in item.iterdir():
                if sub.name == "windows" and sub.is_dir():
                    _run(["cp", "-al", str(sub), str(target / sub.name)], timeout=120)
                elif sub.is_dir() and not sub.is_symlink():
                    shutil.copytree(sub, target / sub.name, symlinks=True)
                else:
                    shutil.copy2(sub, target / sub.name, follow_symlinks=False)
        elif item.is_dir() and not item.is_symlink():
            shutil.copytree(item, target, symlinks=True)
        else:
            shutil.copy2(item, target, follow_symlinks=False)


class Image:
    """A screenshot's pixels (RGB) read from a binary PPM."""

    def __init__(self, path):
        data = Path(path).read_bytes()
        m = re.match(rb"P6\s+(?:#[^\n]*\s+)*(\d+)\s+(\d+)\s+(\d+)\s", data)
        if not m or int(m.group(3)) != 255:
            raise HarnessError(f"{path}: not an 8-bit binary PPM")
        self.width, self.height = int(m.group(1)), int(m.group(2))
        self._pixels = data[m.end():]

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise HarnessError(f"pixel ({x}, {y}) outside the {self.width}x{self.height} image")
        i = (y * self.width + x) * 3
        return tuple(self._pixels[i:i + 3])

    def region(self, left, top, width, height):
        """Every pixel of the rectangle, row by row."""
        return [self.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width)]


def hex_rgb(rrggbb):
    return ((rrggbb >> 16) & 255, (rrggbb >> 8) & 255, rrggbb & 255)


def _read_palette(header=ROOT / "src" / "draw" / "uPalette.h"):
    """The program's named colours as (r, g, b), from the one header that defines them:
    `kTealBright = Hex("#2DD4BF")` becomes PALETTE["TealBright"]."""
    found = re.findall(r'\bk(\w+) = Hex\("#([0-9A-Fa-f]{6})"\)', header.read_text(encoding="utf-8"))
    if not found:
        raise HarnessError(f"no colours found in {header}")
    return {name: hex_rgb(int(rrggbb, 16)) for name, rrggbb in found}


PALETTE = _read_palette()


def near(a, b, tol=24):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def check_settings_window(test, s, window, label, scale, rtl):
    """The settings window's size, and its pixels where no text is (background, card,
    divider, the bar's end dots), at a layout scale (a Fraction or an int) and reading
    direction: the same points on every platform. Returns (screenshot, geometry)."""
    scale = Fraction(scale)

    def sc(v):  # halves away from zero, as the program scales
        return int(v * scale + Fraction(1, 2))
    left, top, width, height = window.geometry()
    test.assertEqual((width, height), (sc(420), sc(668)))
    shot = s.screenshot(label)
    at = lambda x, y: shot.pixel(left + x, top + y)
    back, track = PALETTE["Background"], PALETTE["Surface"]
    test.assertEqual(at(2, 0), PALETTE["DeepTeal"])           # card top
    test.assertEqual(at(width - 3, sc(150) - 1), back)
    test.assertEqual(at(sc(10), sc(320)), back)               # left margin
    test.assertEqual(at(width - sc(10), sc(540)), back)       # right margin
    test.assertEqual(at(width // 2, sc(324)), track)          # divider
    bar_y = sc(150) - sc(14) + sc(6) // 2
    test.assertEqual(at(width // 2, bar_y), track)            # empty track mid-way
    start_dot = at(sc(24) + sc(3), bar_y)
    end_dot = at(width - sc(24) - sc(3) - 1, bar_y)
    filled, empty = (end_dot, start_dot) if rtl else (start_dot, end_dot)
    test.assertTrue(near(filled, PALETTE["TealBright"]), f"{label}: fill dot {filled}")
    test.assertEqual(empty, track, f"{label}: the other end")
    return shot, (left, top, width, height)


def pids_with(environment_entry, is_program):
    """Pids of the processes whose environment holds environment_entry (bytes, "NAME=value":
    one session's marker) and for which is_program(pid) is true."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if environment_entry not in f.read().split(b"\0"):
                    continue
            if is_program(entry):
                pids.append(int(entry))
        except OSError:
            continue
    return pids


class Window:
    """A program's top-level window as X sees it (its client area, see the module notes)."""

    def __init__(self, session, xid, title):
        self.session, self.xid, self.title = session, xid, title

    def geometry(self):
        """(left, top, width, height) of the client area in root coordinates (xdotool's own
        geometry counts a window manager's frame twice)."""
        out = _run(["xwininfo", "-id", self.xid], env=self.session.env(), timeout=10).stdout.decode()
        v = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", out, re.M))
        return (int(v["Absolute upper-left X"]), int(v["Absolute upper-left Y"]), int(v["Width"]),
                int(v["Height"]))

    def has_focus(self):
        r = self.session.xdotool("getwindowfocus", check=False)
        return r.stdout.decode().strip() == self.xid

    def focus(self, timeout=10):
        """Gives the window the X input focus and waits until it has it."""
        # X may already have moved the focus here by itself (another window went away)
        # without Wine activating the window: click(), which activates it, is then needed.
        if self.has_focus():
            time.sleep(0.1)
            return
        def focused():
            self.session.xdotool("windowfocus", self.xid, check=False)
            time.sleep(0.2)
            return self.has_focus()
        wait_until(focused, timeout, f"the input focus on {self.title!r}")
        time.sleep(0.3)  # Wine activates the window on the focus event, a moment later

    def move(self, x, y):
        self.session.xdotool("mousemove", "--window", self.xid, str(x), str(y))
        time.sleep(0.1)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.session.xdotool("click", str(button))
        time.sleep(0.1)

    def key(self, *keys):
        """Focuses the window, then types each X key name (e.g. "a", "Escape", "alt+F4")."""
        self.focus()
        for k in keys:
            self.session.xdotool("key", k)
            time.sleep(0.05)

    def key_until(self, key, done, what, tries=3, wait=8):
        """Types key (focusing first) until done() is true. On a machine loaded with other
        tests the key can reach the window before Wine has activated it, and be lost; it is
        typed again only while the window is still there, so a slow effect never gets two."""
        for attempt in range(tries):
            if attempt == 0 or self.exists():
                self.key(key)
            with contextlib.suppress(HarnessError):
                return wait_until(done, wait, what)
        return wait_until(done, wait, what)

    def exists(self):
        return self.xid in self.session.find_windows(self.title, visible_only=True)


class Program:
    def __init__(self, proc, exe):
        self.proc, self.exe = proc, exe

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=20):
        """The exit code, once the program has ended within timeout seconds."""
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired as e:
            raise HarnessError(f"{self.exe} still running after {timeout} s") from e

    def stop(self):
        _stop_process(self.proc)


class Session:
    """One test's display, prefix and programs. Use as a context manager.

    name: the test's name (its prefix and screenshot folder); ppi: the pixel density for the
    run (the prefix's LogPixels), None for Wine's default of 96.
    """

    def __init__(self, name, ppi=None, monitors=MONITORS, wm=None):
        self.name = re.sub(r"[^A-Za-z0-9_.-]", "_", name)
        self.ppi = ppi
        self.display = Display(monitors, wm)
        self.prefix = E2E_DIR / "prefixes" / self.name
        self.shots = SHOTS_DIR / self.name
        self.programs = []
        self._shot_count = 0
        self._lock = None

    # --- lifetime ---
    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        # Two runs of the same test share its prefix and screenshot folder: the later waits.
        E2E_DIR.joinpath("prefixes").mkdir(parents=True, exist_ok=True)
        self._lock = open(E2E_DIR / "prefixes" / f"{self.name}.lock", "w")
        wait_until(lambda: self._try_lock(), 900, f"another run of {self.name!r} to end", 0.5)
        base = prepare_prefix(BASE_PREFIX)
        _copy_prefix(base, self.prefix)
        shutil.rmtree(self.shots, ignore_errors=True)
        self.shots.mkdir(parents=True, exist_ok=True)
        if self.ppi is not None:
            self.reg_set(r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", str(int(self.ppi)))
        self.display.start()

    def _try_lock(self):
        try:
            fcntl.flock(self._lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return True
        except BlockingIOError:
            return False

    def close(self):
        for p in self.programs:
            p.stop()
        # Only this prefix's wineserver: WINEPREFIX names it.
        with contextlib.suppress(HarnessError):
            _run(["wineserver", "-k"], env=self.env(), timeout=20, check=False)
        self.display.stop()
        if self._lock is not None:
            self._lock.close()  # releases the run's lock
            self._lock = None

    def env(self, extra=None):
        env = _wine_env(self.prefix, self.display.display)
        if extra:
            env.update(extra)
        return env

    # --- programs ---
    # What start_program runs for an executable, and the preset that builds it.
    BUILD_PRESET = "windows"

    def command(self, exe, args):
        return ["wine", str(exe)] + [str(a) for a in args]

    def start_program(self, exe, args=(), env=None):
        exe = Path(exe)
        if not exe.is_file():
            raise HarnessError(f"{exe} does not exist (build the {self.BUILD_PRESET} preset first)")
        log = open(self.shots / f"{exe.stem}.log", "ab")
        proc = subprocess.Popen(self.command(exe, args), env=self.env(env),
                                stdout=log, stderr=log, start_new_session=True)
        log.close()
        program = Program(proc, exe)
        self.programs.append(program)
        return program

    # --- X ---
    def xdotool(self, *args, timeout=10, check=True):
        return _run(["xdotool"] + [str(a) for a in args], env=self.env(), timeout=timeout,
                    check=check)

    def find_windows(self, title, visible_only=True):
        args = ["search"] + (["--onlyvisible"] if visible_only else []) + ["--name",
                                                                            f"^{re.escape(title)}$"]
        r = self.xdotool(*args, check=False)
        return [line.strip() for line in r.stdout.decode().split() if line.strip()]

    def wait_window(self, title, timeout=None):
        """The visible window with exactly this title, once it is there. A program's first
        window in a fresh prefix can take a minute or more on a machine busy with other tests
        (unit tests, the fuzzer and several Wine sessions at once)."""
        timeout = START_TIMEOUT if timeout is None else timeout
        def found():
            ids = self.find_windows(title)
            return ids[-1] if ids else None
        return Window(self, wait_until(found, timeout, f"a window titled {title!r}"), title)

    def visible_windows(self):
        """Ids of every visible window, named or not (menus and tooltips have no name)."""
        r = self.xdotool("search", "--onlyvisible", "--name", "", check=False)
        return set(r.stdout.decode().split())

    def click_at(self, x, y, button=1):
        """A click at root-window (virtual-screen) coordinates."""
        self.xdotool("mousemove", str(x), str(y))
        time.sleep(0.1)
        self.xdotool("click", str(button))
        time.sleep(0.1)

    def wait_window_gone(self, title, timeout=15):
        wait_until(lambda: not self.find_windows(title), timeout, f"{title!r} to disappear")

    def screenshot(self, label):
        """Saves the whole display as build/e2e-shots/<test>/NN-label.png; returns its Image."""
        self._shot_count += 1
        png = self.shots / f"{self._shot_count:02d}-{label}.png"
        _run(["/usr/bin/import", "-display", self.display.display, "-window", "root", str(png)],
             env=self.env(), timeout=30)
        with tempfile.TemporaryDirectory() as tmp:
            ppm = Path(tmp) / "shot.ppm"
            _run(["/usr/bin/convert", str(png), "-depth", "8", f"ppm:{ppm}"], timeout=30)
            return Image(ppm)

    # --- prefix files ---
    def local_appdata(self):
        """The Windows user's AppData\\Local folder inside the prefix."""
        users = self.prefix / "drive_c" / "users"
        for user in sorted(users.iterdir()) if users.is_dir() else []:
            if user.name != "Public" and (user / "AppData" / "Local").is_dir():
                return user / "AppData" / "Local"
        raise HarnessError(f"no user AppData\\Local below {users}")

    def read_local(self, relative):
        """A file below AppData\\Local as text, or None when it does not exist."""
        path = self.local_appdata() / Path(*relative.replace("\\", "/").split("/"))
        return path.read_text(encoding="utf-8") if path.is_file() else None

    def write_local(self, relative, text):
        path = self.local_appdata() / Path(*relative.replace("\\", "/").split("/"))
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")

    def unix_to_windows(self, path):
        """A Linux path as the program sees it (through Wine's Z: drive)."""
        return "Z:" + str(Path(path).resolve()).replace("/", "\\")

    # --- registry ---
    def wine(self, *args, timeout=60, check=True):
        return _run(["wine"] + [str(a) for a in args], env=self.env(), timeout=timeout, check=check)

    def reg_query(self, key, name):
        """The data of a registry value as `wine reg query` prints it, or None."""
        r = self.wine("reg", "query", key, "/v", name, check=False)
        if r.returncode != 0:
            return None
        for line in r.stdout.decode(errors="replace").splitlines():
            parts = re.split(r"\s{2,}|\t", line.strip(), maxsplit=2)
            if len(parts) >= 2 and parts[0].lower() == name.lower() and parts[1].startswith("REG_"):
                return parts[2] if len(parts) == 3 else ""
        return None

    def reg_set(self, key, name, kind, data):
        # reg.exe now and then fails while a fresh prefix's wineserver is still starting
        # under load: a few bounded attempts.
        for attempt in range(4):
            r = self.wine("reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f", check=False)
            if r.returncode == 0:
                return
            time.sleep(1 + attempt)
        raise HarnessError(f"wine reg add {key} /v {name} failed ({r.returncode})")

    def reg_delete(self, key, name):
        self.wine("reg", "delete", key, "/v", name, "/f", check=False)


def read_report(path):
    """A key=value report file as a dict ({} while it does not exist yet)."""
    try:
        text = Path(path).read_text(encoding="utf-8")
    except FileNotFoundError:
        return {}
    return dict(line.split("=", 1) for line in text.splitlines() if "=" in line)


def session_for(test, name, ppi=None):
    """A Session entered for one unittest test and left by its clean-up, also on failure."""
    s = Session(name, ppi=ppi)
    s.__enter__()
    test.addCleanup(s.__exit__, None, None, None)
    return s


def run_tests(script_globals, verbosity=2):
    """Every e2e script's command line: --exe PATH becomes the script's EXE, the rest goes to
    unittest. Call as run_tests(globals()) from the script's __main__ block."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    args, rest = parser.parse_known_args()
    script_globals["EXE"] = args.exe
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=verbosity)
