#!/usr/bin/env python3
"""What Lullwick.exe costs under Wine, measured in one run beside a program that does nothing
(DoNothing.exe, built by the windows preset) and, where they are installed, beside Workrave's
break dialog and Safe Eyes' full-screen break (native programs, run as black boxes).

Everything runs on the end-to-end harness's virtual two-monitor display (1920x1080 and
1280x1024) in a private Wine prefix. Figures, per program and phase:
  CPU       time on a processor over the phase, as % of one core (all threads, from the
            scheduler's own nanosecond counts); children separately where a program has some
  wake-ups  voluntary context switches per second, all threads: each is the program going to
            sleep and being woken again
  memory    resident and private (not shared) memory at the end of the phase; the break's
            figure is the growth over the idle phase just before it

Phases: hidden idle (Lullwick started hidden in the tray; the peers as they run), shown idle
(the settings window open), break (Lullwick's "Break now"; Workrave's rest break; Safe Eyes'
"take a break"), and the first frame of the break as the time from the click to both break
windows being painted. The do-nothing program then opens a plain full-screen window on each
monitor: its growth is the platform's own cost of covering the screens (Wine's window
surfaces), the floor under a break's memory.

Usage: bench/wine_figures.py [--idle 120] [--shown 60] [--break 30] [--no-peers]
Build the windows preset first (scripts/run or cmake --build --preset windows).
"""

import argparse
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
import lwharness as lw  # noqa: E402

WINDOWS_BUILD = ROOT / "build" / "windows"
TITLE = "Lullwick"
BREAK = "Break time"
BREAK_NOW = (160, 552)  # the Break now button, client pixels of the 96-dpi settings window


# --- reading a process ---------------------------------------------------------------------

def _tasks(pid):
    try:
        return os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return []


def _read(path):
    try:
        with open(path) as f:
            return f.read()
    except (FileNotFoundError, ProcessLookupError, PermissionError):
        return ""


def cpu_ns(pid):
    """Nanoseconds on a processor, all live threads of the process."""
    total = 0
    for tid in _tasks(pid):
        fields = _read(f"/proc/{pid}/task/{tid}/schedstat").split()
        if fields:
            total += int(fields[0])
    return total


def voluntary_switches(pid):
    total = 0
    for tid in _tasks(pid):
        for line in _read(f"/proc/{pid}/task/{tid}/status").splitlines():
            if line.startswith("voluntary_ctxt_switches:"):
                total += int(line.split()[1])
    return total


def memory_kb(pid):
    """(resident, private) kilobytes."""
    rss = private = 0
    for line in _read(f"/proc/{pid}/smaps_rollup").splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[0] == "Rss:":
            rss = int(parts[1])
        elif len(parts) >= 2 and parts[0] in ("Private_Clean:", "Private_Dirty:"):
            private += int(parts[1])
    return rss, private


def children(pid):
    """Every descendant of pid now alive."""
    kids = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = _read(f"/proc/{entry}/stat")
            if stat:
                kids.setdefault(int(stat.rsplit(")", 1)[1].split()[1]), []).append(int(entry))
    out, todo = [], [pid]
    while todo:
        for c in kids.get(todo.pop(), []):
            out.append(c)
            todo.append(c)
    return out


class Phase:
    """One measured stretch of a program's life: CPU, wake-ups and memory at its end."""

    def __init__(self, name, pid, seconds, with_children=False):
        self.name, self.pid = name, pid
        kids0 = {c: (cpu_ns(c), voluntary_switches(c)) for c in children(pid)} if with_children else {}
        c0, v0, t0 = cpu_ns(pid), voluntary_switches(pid), time.monotonic()
        time.sleep(seconds)
        c1, v1, t1 = cpu_ns(pid), voluntary_switches(pid), time.monotonic()
        self.seconds = t1 - t0
        self.cpu = (c1 - c0) / (self.seconds * 1e9) * 100
        self.wakeups = (v1 - v0) / self.seconds
        self.rss, self.private = memory_kb(pid)
        self.child_cpu = None
        if with_children:
            spent = 0
            for c in children(pid):
                before = kids0.get(c, (0, 0))[0]
                spent += cpu_ns(c) - before
            self.child_cpu = spent / (self.seconds * 1e9) * 100


# --- Lullwick and the do-nothing program under Wine -----------------------------------------

def wait_settled(seconds):
    time.sleep(seconds)


class Memory:
    """Resident and private memory of a process now, in the fields a Phase has."""

    def __init__(self, pid):
        self.rss, self.private = memory_kb(pid)


def run_do_nothing(s, idle):
    """The idle phase, then the platform's floor for a break's memory: the same process,
    once its plain full-screen windows (one per monitor) are open and painted."""
    exe = WINDOWS_BUILD / "DoNothing.exe"
    settle = 5
    program = s.start_program(exe, ["--fullscreen", str(int(settle + idle + 3))])
    lw.wait_until(lambda: s.find_windows("DoNothing", visible_only=False), lw.START_TIMEOUT,
                  "DoNothing.exe's window")
    wait_settled(settle)
    phase = Phase("idle", program.proc.pid, idle)
    lw.wait_until(lambda: len(s.find_windows("DoNothing cover")) == len(lw.MONITORS), 60,
                  "DoNothing.exe's full-screen windows")
    wait_settled(settle)
    covered = Memory(program.proc.pid)
    program.stop()
    return phase, covered


def write_config(s, extra=""):
    # Long work periods, so that no break comes by itself; a five-minute break.
    s.write_local("Lullwick\\Lullwick.cfg",
                  "[Timer]\r\nWorkMinutes=120\r\nBreakMinutes=5\r\nWarnSeconds=0\r\n" + extra)


def run_lullwick_hidden(s, idle):
    write_config(s, "[Window]\r\nMinimizeToTray=1\r\n")
    program = s.start_program(WINDOWS_BUILD / "Lullwick.exe", ["--minimized"])
    lw.wait_until(lambda: s.find_windows(TITLE, visible_only=False), lw.START_TIMEOUT,
                  "Lullwick's windows to exist")
    wait_settled(10)
    phase = Phase("hidden idle", program.proc.pid, idle)
    program.stop()
    return phase


def ring_moved(a, b, monitor):
    """Pixels of the ring's box on a monitor that differ between two screenshots."""
    w, h, x0, y0 = monitor
    r = round(min(w, h) * 0.21)
    cx, cy = x0 + w // 2, y0 + h // 2 - h // 24
    changed = 0
    for y in range(cy - r - 60, cy + r + 60, 2):
        for x in range(cx - r - 60, cx + r + 60, 2):
            if a.pixel(x, y) != b.pixel(x, y):
                changed += 1
    return changed


def run_lullwick_shown_and_break(s, shown, on_break):
    write_config(s)
    program = s.start_program(WINDOWS_BUILD / "Lullwick.exe")
    main = s.wait_window(TITLE)
    wait_settled(10)
    idle = Phase("shown idle", program.proc.pid, shown)

    clicked = time.monotonic()
    main.click(*BREAK_NOW)
    lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 30, "two break windows")
    def painted():
        img = s.screenshot("break")
        ok = img.pixel(5, 1075) != (0, 0, 0) and img.pixel(3195, 1019) != (0, 0, 0)
        return img if ok else None
    lw.wait_until(painted, 30, "both break windows painted", interval=0.05)
    first_frame = time.monotonic() - clicked
    wait_settled(3)
    brk = Phase("break", program.proc.pid, on_break)
    a = s.screenshot("ring-a")
    time.sleep(2)
    b = s.screenshot("ring-b")
    moved = [ring_moved(a, b, m) for m in lw.MONITORS]
    program.stop()
    return idle, brk, first_frame, moved


# --- the peers, native -----------------------------------------------------------------------

def _peer_env(display, home):
    env = dict(os.environ)
    env.update({"DISPLAY": display, "HOME": str(home), "XDG_CONFIG_HOME": str(home / ".config"),
                "XDG_DATA_HOME": str(home / ".local/share"), "XDG_CACHE_HOME": str(home / ".cache"),
                "NO_AT_BRIDGE": "1"})
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    return env


def _start_bus(env):
    """A private session bus for one peer; returns (process, address)."""
    proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    address = proc.stdout.readline().decode().strip()
    if not address:
        lw._stop_process(proc)
        raise lw.HarnessError("dbus-daemon gave no address")
    return proc, address


def _find_pid(parent, name, timeout=60):
    """The descendant of parent (or parent itself) whose command is name."""
    def found():
        for p in [parent] + children(parent):
            if Path(_read(f"/proc/{p}/comm").strip()).name.startswith(name[:15]):
                return p
        return None
    return lw.wait_until(found, timeout, f"the {name} process")


@contextlib.contextmanager
def _peer_desktop(display, command):
    """A peer started with command in a home and session bus of its own on display; yields
    (process, env) and stops both afterwards."""
    with tempfile.TemporaryDirectory() as tmp:
        env = _peer_env(display, Path(tmp))
        bus, address = _start_bus(env)
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        proc = None
        try:
            proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, start_new_session=True)
            yield proc, env
        finally:
            lw._stop_process(proc)
            lw._stop_process(bus)


def run_workrave(s, idle, on_break):
    if not shutil.which("workrave"):
        return None
    with _peer_desktop(s.display.display, ["workrave"]) as (proc, env):
        pid = _find_pid(proc.pid, "workrave")
        wait_settled(15)
        hidden = Phase("idle", pid, idle)
        # The rest break through its own command interface on the session bus.
        subprocess.run(["dbus-send", "--session", "--dest=org.workrave.Workrave",
                        "--type=method_call", "/org/workrave/Workrave/UI",
                        "org.workrave.ControlInterface.RestBreak"],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
        wait_settled(5)
        s.screenshot("workrave-break")
        brk = Phase("break", pid, on_break)
        return hidden, brk


def run_safeeyes(s, idle, on_break):
    if not shutil.which("safeeyes"):
        return None
    with _peer_desktop(s.display.display, ["safeeyes"]) as (proc, env):
        wait_settled(15)
        hidden = Phase("idle", proc.pid, idle, with_children=True)
        subprocess.run(["safeeyes", "--take-break"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        wait_settled(5)
        s.screenshot("safeeyes-break")
        brk = Phase("break", proc.pid, on_break, with_children=True)
        return hidden, brk


# --- the report -----------------------------------------------------------------------------

def fmt_cpu(p):
    if p is None:
        return "-"
    text = f"{p.cpu:.3f} %"
    if p.child_cpu is not None:
        text += f" (+{p.child_cpu:.3f} % children)"
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--idle", type=float, default=120, help="seconds of hidden idle")
    parser.add_argument("--shown", type=float, default=60, help="seconds of shown idle")
    parser.add_argument("--break", dest="on_break", type=float, default=30, help="seconds of break")
    parser.add_argument("--no-peers", action="store_true", help="Lullwick and DoNothing only")
    args = parser.parse_args()
    for exe in ("Lullwick.exe", "DoNothing.exe"):
        if not (WINDOWS_BUILD / exe).is_file():
            sys.exit(f"{WINDOWS_BUILD / exe} is missing: build the windows preset first")

    rows = {}
    with lw.Session("wine-figures") as s:
        print("measuring DoNothing.exe ...", file=sys.stderr)
        hidden, covered = run_do_nothing(s, args.idle)
        # The covers' growth is printed as the do-nothing program's "break".
        rows["do-nothing"] = {"hidden": hidden, "before": hidden, "covered": covered}
        print("measuring Lullwick.exe hidden ...", file=sys.stderr)
        rows["Lullwick"] = {"hidden": run_lullwick_hidden(s, args.idle)}
        print("measuring Lullwick.exe shown and on a break ...", file=sys.stderr)
        shown, brk, first, moved = run_lullwick_shown_and_break(s, args.shown, args.on_break)
        rows["Lullwick"].update({"shown": shown, "break": brk})
        if not args.no_peers:
            print("measuring Workrave ...", file=sys.stderr)
            r = run_workrave(s, args.idle, args.on_break)
            if r:
                rows["Workrave"] = {"hidden": r[0], "break": r[1]}
            print("measuring Safe Eyes ...", file=sys.stderr)
            r = run_safeeyes(s, args.idle, args.on_break)
            if r:
                rows["Safe Eyes"] = {"hidden": r[0], "break": r[1]}

    names = list(rows)
    def line(label, cell):
        cells = [cell(rows[n]) for n in names]
        print(f"| {label} | " + " | ".join(cells) + " |")
    print(f"Wine figures: {args.idle:g} s hidden idle, {args.shown:g} s shown idle, "
          f"{args.on_break:g} s of a 5-minute break; monitors "
          + ", ".join(f"{w}x{h}" for w, h, _, _ in lw.MONITORS))
    print("| | " + " | ".join(names) + " |")
    print("|---|" + "---|" * len(names))
    line("break CPU", lambda r: fmt_cpu(r.get("break")))
    line("break wake-ups", lambda r: f"{r['break'].wakeups:.1f} /s" if "break" in r else "-")
    def growth(r):
        end, start = r.get("break") or r.get("covered"), r.get("shown") or r.get("before")
        if end is None or start is None:
            return "-"
        return (f"{(end.rss - start.rss) / 1024:+.1f} MB, "
                f"{(end.private - start.private) / 1024:+.1f} MB")
    line("break memory over idle (resident, private; do-nothing: its full-screen windows)", growth)
    line("hidden idle CPU", lambda r: fmt_cpu(r.get("hidden")))
    line("hidden idle wake-ups", lambda r: f"{r['hidden'].wakeups:.2f} /s" if "hidden" in r else "-")
    line("shown idle CPU", lambda r: fmt_cpu(r.get("shown")))
    line("shown idle wake-ups", lambda r: f"{r['shown'].wakeups:.2f} /s" if "shown" in r else "-")
    floor = rows["do-nothing"]
    lull = rows["Lullwick"]
    over = ((lull["break"].rss - lull["shown"].rss) - (floor["covered"].rss - floor["before"].rss)) / 1024
    print(f"Lullwick's break memory over the platform's floor (a plain full-screen window per "
          f"monitor): {over:+.1f} MB resident")
    print(f"Lullwick's first frame: {first * 1000:.0f} ms from the click to both monitors painted "
          "(screenshot polling included)")
    print("ring animating: " + ", ".join(f"{n} sampled pixels changed in 2 s on monitor {i + 1}"
                                         for i, n in enumerate(moved)))


if __name__ == "__main__":
    main()
