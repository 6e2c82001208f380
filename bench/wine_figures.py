#!/usr/bin/python3
"""What Lullwick.exe costs under Wine, measured in one run beside a program that does nothing
(DoNothing.exe, built by the windows preset) and, where they are installed, beside Workrave's
and Safe Eyes' full-screen breaks (native programs, run as black boxes).

Lullwick.exe and DoNothing.exe run on the end-to-end harness's virtual two-monitor display
(1920x1080 and 1280x1024, no window manager) in a private Wine prefix, one program after
another. The peers then run as the native figures run them (bench/measure_peers.py): each on
a two-monitor desktop of its own with openbox, beside a native do-nothing program (the GTK
floor's program without its covers) whose X server is their baseline, all at once. Figures,
per program and phase:
  CPU       time on a processor over the phase, as % of one core: every thread of the
            program's processes, exited ones included (bench/measuring.py)
  servers'  the extra CPU the program makes its servers spend (the X server: Xephyr and the
  extra     Xvfb under it, and the window-state stand-in the e2e display runs in place of a
            window manager; wineserver and explorer.exe under Wine) over what the same
            servers of a second prefix, on a display of its own where DoNothing.exe waits
            the whole run, spend over the same seconds (a peer: its desktop's X server over
            the native do-nothing program's in the same phase)
  wake-ups  voluntary context switches per second, all threads: each is the program going to
            sleep and being woken again (under Wine most are its server calls)
  memory    RSS and PSS at the end of the phase; the break's is the growth over the same
            process's hidden idle
  load      the machine's 1-minute load average at the start and end of the phase

Phases: hidden idle (Lullwick started hidden in the tray, a break due after it; the peers as
they run), then that break (Lullwick's own; Workrave's rest break; Safe Eyes' "take a
break"); shown idle (the settings window open) and the first frame of a break from its Break
now button, as the time from the click to both break windows painted. A peer's break counts
only where its windows covered both monitors and a screenshot was taken; otherwise its row
says not measured, beside a screenshot of what it showed instead. The do-nothing program
then opens a plain full-screen window on each monitor: its growth is the platform's own
cost of covering the screens (Wine's window surfaces), the floor under a break's memory.
Last, Wine's server calls during a break are counted (WINEDEBUG=+server) and given per
frame: the program's own, and those of the prefix's other processes.

Usage: bench/wine_figures.py [--idle 120] [--shown 60] [--break 60] [--count 10] [--no-peers]
                             [--build DIR] [--floor PROGRAM]
Build the windows preset first (scripts/run or cmake --build --preset windows), and the
linux-gtk preset for the peers' baseline; --build measures the Lullwick.exe and
DoNothing.exe of another folder (an earlier build kept aside).
"""

import argparse
import collections
import math
import os
import re
import shutil
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
sys.path.insert(0, str(ROOT / "bench"))
import lwharness as lw  # noqa: E402
import measure_peers as mp  # noqa: E402
import measuring as m  # noqa: E402

WINDOWS_BUILD = ROOT / "build" / "windows"
NATIVE_FLOOR = ROOT / "build" / "linux-gtk" / "bench" / "gtk" / "lullwick-gtk-floor"
TITLE = "Lullwick"
BREAK = "Break time"
BREAK_NOW = (160, 552)  # the Break now button, client pixels of the 96-dpi settings window


# --- the servers of the session ---------------------------------------------------------------

def _environ(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            return f.read().split(b"\0")
    except OSError:
        return []


def server_pids(s):
    """(the X server processes of the session and the display's window-state stand-in,
    this prefix's wineserver and explorer.exe)"""
    x = [s.display._xephyr.pid, s.display._xvfb.pid]
    if s.display._wmstate is not None:
        x.append(s.display._wmstate.pid)
    wine = []
    mark = f"WINEPREFIX={s.prefix}".encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            cmd = Path(f"/proc/{entry}/cmdline").read_bytes()
        except OSError:
            continue
        if (b"wineserver" in cmd or b"explorer.exe" in cmd) and mark in _environ(entry):
            wine.append(int(entry))
    return x, wine


def wait_programs_gone(s, name, timeout=60):
    """Until no process of this prefix runs name (a stopped program's Wine processes take a
    moment to end; a copy still there would take the next start's place)."""
    mark = f"WINEPREFIX={s.prefix}".encode()
    def gone():
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    cmd = Path(f"/proc/{entry}/cmdline").read_bytes()
                except OSError:
                    continue
                if name.encode() in cmd and mark in _environ(entry):
                    return False
        return True
    lw.wait_until(gone, timeout, f"{name} to end")


class Baseline:
    """A second Wine prefix on a display of its own, where DoNothing.exe only waits for the
    whole run: its servers' CPU over the very seconds of each measured phase is that phase's
    baseline. wineserver wakes itself 60 times a second whatever runs, and what that costs
    wanders (0.23 to 0.45 % of a core over a few minutes here), while two wineservers running
    at once stay within about 0.02 % of each other."""

    def __init__(self):
        self.session = lw.Session("wine-figures-baseline")

    def __enter__(self):
        s = self.session.__enter__()
        self.program = s.start_program(WINDOWS_BUILD / "DoNothing.exe")
        lw.wait_until(lambda: s.find_windows("DoNothing", visible_only=False), lw.START_TIMEOUT,
                      "the baseline DoNothing.exe's window")
        return self

    def __exit__(self, *exc):
        self.program.stop()
        return self.session.__exit__(*exc)

    def clocks(self):
        """(its X server's clock, its wineserver's and explorer.exe's), started."""
        x, wine = server_pids(self.session)
        return m.CpuClock(x).start(), m.CpuClock(wine).start()


BASELINE = None  # the run's Baseline (main)


class Phase:
    """One measured stretch: the program's CPU and wake-ups, its servers' CPU and the
    baseline prefix's over the same seconds, its memory and the load at the start and end."""

    def __init__(self, s, pid, seconds):
        self.load0 = m.load_average()
        program = m.CpuClock([pid], follow_children=True).start()
        x, wine = server_pids(s)
        clocks = [m.CpuClock(x).start(), m.CpuClock(wine).start(), *BASELINE.clocks()]
        time.sleep(seconds)
        program.stop()
        for c in clocks:
            c.stop()
        self.load1 = m.load_average()
        self.cpu, self.wakeups = program.percent(), program.wakeups()
        self.x, self.wine, self.base_x, self.base_wine = (c.percent() for c in clocks)
        self.rss, self.pss = m.memory_kb(m.tree(pid))

    def extra(self):
        return (self.x - self.base_x) + (self.wine - self.base_wine)


def wait_settled(seconds):
    time.sleep(seconds)


# --- Lullwick and the do-nothing program under Wine -----------------------------------------

def run_do_nothing(s, idle, on_break):
    """The do-nothing program's idle phase (its servers' extra over the baseline prefix's is
    the measurement's own error, about zero) and then the platform's floor for a break: the
    same process once its plain full-screen windows (one per monitor) are open and painted,
    measured as long as a break."""
    exe = WINDOWS_BUILD / "DoNothing.exe"
    settle = 30  # the fresh prefix's own start-up (wineserver, explorer.exe) is over by then
    program = s.start_program(exe, ["--fullscreen", str(int(settle + idle + 3))])
    lw.wait_until(lambda: s.find_windows("DoNothing", visible_only=False), lw.START_TIMEOUT,
                  "DoNothing.exe's window")
    wait_settled(settle)
    phase = Phase(s, program.proc.pid, idle)
    lw.wait_until(lambda: len(s.find_windows("DoNothing cover")) == len(lw.MONITORS), 60,
                  "DoNothing.exe's full-screen windows")
    wait_settled(settle)
    covered = Phase(s, program.proc.pid, on_break)
    program.stop()
    return phase, covered


def write_config(s, timer, window=""):
    s.write_local("Lullwick\\Lullwick.cfg",
                  "[Timer]\r\n" + timer + "BreakMinutes=5\r\nWarnSeconds=0\r\n" + window)


def run_lullwick_hidden_and_break(s, idle, on_break):
    """Hidden in the tray for the idle phase, then the break the work period brings (the
    same process, so its growth is the break's alone)."""
    settle = 10
    wait_programs_gone(s, "Lullwick.exe")
    minutes = max(1, math.ceil((settle + idle + 20) / 60))
    write_config(s, f"WorkMinutes={minutes}\r\n", "[Window]\r\nMinimizeToTray=1\r\n")
    program = s.start_program(WINDOWS_BUILD / "Lullwick.exe", ["--minimized"])
    started = time.monotonic()
    lw.wait_until(lambda: s.find_windows(TITLE, visible_only=False), lw.START_TIMEOUT,
                  "Lullwick's windows to exist")
    wait_settled(settle)
    hidden = Phase(s, program.proc.pid, idle)
    lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, minutes * 60 + 60 - (time.monotonic() - started),
                  "the break on both monitors")
    wait_settled(5)
    s.screenshot("lullwick-break")
    brk = Phase(s, program.proc.pid, on_break)
    a = s.screenshot("ring-a")
    time.sleep(2)
    b = s.screenshot("ring-b")
    moved = [ring_moved(a, b, mon) for mon in lw.MONITORS]
    program.stop()
    return hidden, brk, moved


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


def _log_sizes(s):
    return {log: log.stat().st_size for log in s.shots.glob("*.log")}


def _server_log(s, before):
    """(the log the prefix's wineserver writes its trace to, the offset where the counted
    program's part of it starts). The trace is the server's own output: it goes where the
    program that started the server (the first of the prefix, DoNothing.exe) sends its
    output, and it begins when a program asking for it (WINEDEBUG=+server) connects."""
    for log in sorted(s.shots.glob("*.log")):
        start = before.get(log, 0)
        with open(log, "rb") as f:
            f.seek(start)
            at = f.read().find(b"init_first_thread() = 0 { pid=")
        if at >= 0:
            return log, start
    raise lw.HarnessError("no wineserver trace in the session's logs")


def _program_threads(text):
    """The thread ids of the process whose start the trace text begins with: its first
    thread and every thread one of them made in its own process."""
    first = re.search(r"^([0-9a-f]{4}): init_first_thread\(\) = 0 \{ pid=", text, re.M)
    threads = {first.group(1)} if first else set()
    asked = set()
    for mt in re.finditer(r"^([0-9a-f]{4}): new_thread\((?: process=(\w+))?|^([0-9a-f]{4}): new_thread\(\) = 0 \{ tid=([0-9a-f]{4})",
                          text, re.M):
        if mt.group(1):
            if mt.group(1) in threads and mt.group(2) == "ffffffff":
                asked.add(mt.group(1))
        elif mt.group(3) in asked:
            asked.discard(mt.group(3))
            threads.add(mt.group(4))
    return threads


def run_lullwick_shown(s, shown, count_seconds):
    """The settings window open for the shown idle phase; then its Break now button and the
    time until both break windows are painted. With count_seconds, the program runs with
    Wine's server calls logged, and those of count_seconds of the break are counted: (the
    program's own, every other process's of the prefix (explorer.exe and the services))."""
    wait_programs_gone(s, "Lullwick.exe")
    write_config(s, "WorkMinutes=120\r\n")
    env = {"WINEDEBUG": "+server"} if count_seconds else None
    before = _log_sizes(s)
    program = s.start_program(WINDOWS_BUILD / "Lullwick.exe", env=env)
    main = s.wait_window(TITLE)
    wait_settled(10)
    idle = None if count_seconds else Phase(s, program.proc.pid, shown)
    clicked = time.monotonic()
    main.click(*BREAK_NOW)
    lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 60, "two break windows")
    def painted():
        img = s.screenshot("break")
        ok = img.pixel(5, 1075) != (0, 0, 0) and img.pixel(3195, 1019) != (0, 0, 0)
        return img if ok else None
    lw.wait_until(painted, 30, "both break windows painted", interval=0.05)
    first_frame = time.monotonic() - clicked
    calls = None
    if count_seconds:
        wait_settled(5)
        log, start = _server_log(s, before)
        size0 = log.stat().st_size
        time.sleep(count_seconds)
        size1 = log.stat().st_size
        with open(log, "rb") as f:
            f.seek(start)
            text = f.read(size1 - start).decode("latin-1")
        threads = _program_threads(text)
        chunk = text[size0 - start:]
        # Each call as Wine logs it, "<thread>: <request>( ... )"; its reply reads "<request>() = ...".
        own, others = collections.Counter(), collections.Counter()
        for mt in re.finditer(r"^([0-9a-f]{4}): (\w+)\((?!.*\) = )", chunk, re.M):
            (own if mt.group(1) in threads else others)[mt.group(2)] += 1
        calls = own, others
    program.stop()
    return idle, first_frame, calls


# --- the peers, native -----------------------------------------------------------------------
# On the Wine display GTK sees one monitor the width of the whole screen (Xephyr's Xinerama
# gives it no RandR outputs), and Workrave's break there is a dialog, so the peers run as the
# native figures run them (bench/measure_peers.py): each on a two-monitor desktop of its own
# with openbox, beside a native do-nothing program on another for the X server's baseline,
# all at once, phase for phase.

class NativePhase:
    """A native peer's phase in this report's terms: its servers' extra is its own desktop's X
    server over the native do-nothing program's in the same phase."""

    def __init__(self, ph, base):
        self.cpu, self.wakeups = ph.program.percent(), ph.program.wakeups()
        self.x = ph.server.percent()
        self.rss, self.pss = ph.rss, ph.pss
        self.load0, self.load1 = ph.load
        self.base_x = base.server.percent()

    def extra(self):
        return self.x - self.base_x


def run_native_peers(idle, on_break, floor):
    """{peer name: (hidden idle, break or None when it was not seen on both monitors,
    screenshot of its break or of what it showed instead)} for the installed peers."""
    peers = []
    if shutil.which("workrave"):
        peers.append(mp.Peer("Workrave", mp.start_program(["/usr/bin/workrave"], mp.workrave_prepare),
                             mp.workrave_break))
    if shutil.which("safeeyes"):
        peers.append(mp.Peer("Safe Eyes", mp.safeeyes_start, mp.safeeyes_break))
    if not peers:
        return {}
    base = mp.Peer("do-nothing (native)", mp.start_program([str(floor)]))
    mp.run_side_by_side(peers + [base], idle, on_break)
    if base.error:
        raise lw.HarnessError(f"the native do-nothing program failed: {base.error}")
    out = {}
    for p in peers:
        if p.error:
            print(f"{p.name}: failed: {p.error}", file=sys.stderr)
            continue
        brk = NativePhase(p.brk, base.brk) if p.shown else None
        out[p.name] = (NativePhase(p.idle, base.idle), brk, p.shown_path)
    return out


# --- the report -----------------------------------------------------------------------------

def main():
    global WINDOWS_BUILD, BASELINE
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--idle", type=float, default=120, help="seconds of hidden idle")
    parser.add_argument("--shown", type=float, default=60, help="seconds of shown idle")
    parser.add_argument("--break", dest="on_break", type=float, default=60, help="seconds of break")
    parser.add_argument("--count", type=float, default=10, help="seconds of a break whose server calls are counted (0: none)")
    parser.add_argument("--no-peers", action="store_true", help="Lullwick and DoNothing only")
    parser.add_argument("--floor", type=Path, default=NATIVE_FLOOR,
                        help="the native do-nothing program, the peers' X server baseline (default: the linux-gtk preset's)")
    parser.add_argument("--build", type=Path, default=WINDOWS_BUILD,
                        help="folder holding Lullwick.exe and DoNothing.exe (default: the windows preset's)")
    args = parser.parse_args()
    WINDOWS_BUILD = args.build.resolve()
    for exe in ("Lullwick.exe", "DoNothing.exe"):
        if not (WINDOWS_BUILD / exe).is_file():
            sys.exit(f"{WINDOWS_BUILD / exe} is missing: build the windows preset first")
    if not args.no_peers and not args.floor.is_file():
        sys.exit(f"{args.floor} is missing: build the linux-gtk preset first (or give --no-peers)")

    rows = {}
    shots = {}
    with Baseline() as BASELINE, lw.Session("wine-figures") as s:
        print("measuring DoNothing.exe ...", file=sys.stderr)
        hidden, covered = run_do_nothing(s, args.idle, args.on_break)
        rows["do-nothing"] = {"hidden": hidden, "break": covered}
        print("measuring Lullwick.exe hidden and on a break ...", file=sys.stderr)
        hidden, brk, moved = run_lullwick_hidden_and_break(s, args.idle, args.on_break)
        rows["Lullwick"] = {"hidden": hidden, "break": brk}
        print("measuring Lullwick.exe shown ...", file=sys.stderr)
        shown, first, _ = run_lullwick_shown(s, args.shown, 0)
        rows["Lullwick"]["shown"] = shown
        calls = None
        if args.count > 0:
            print("counting Lullwick.exe's server calls in a break ...", file=sys.stderr)
            _, _, calls = run_lullwick_shown(s, args.shown, args.count)
    if not args.no_peers:  # once the Wine display is gone
        print("measuring the peers on native desktops ...", file=sys.stderr)
        for name, (hidden, brk, shot) in run_native_peers(args.idle, args.on_break, args.floor).items():
            rows[name] = {"hidden": hidden, "break": brk, "no break": brk is None}
            shots[name] = shot
    names = list(rows)
    def line(label, key, fn):
        cells = []
        for n in names:
            ph = rows[n].get(key)
            if key == "break" and rows[n].get("no break"):
                cells.append("not measured (no full-screen break seen)")
            else:
                cells.append("-" if ph is None else fn(rows[n], ph))
        print(f"| {label} | " + " | ".join(cells) + " |")
    print(f"Wine figures: {args.idle:g} s hidden idle, {args.shown:g} s shown idle, "
          f"{args.on_break:g} s of a 5-minute break; monitors "
          + ", ".join(f"{w}x{h}" for w, h, _, _ in lw.MONITORS) + "; CPU in % of one core")
    print("| | " + " | ".join(n if n != "do-nothing" else "do-nothing (break: its full-screen windows)"
                              for n in names) + " |")
    print("|---|" + "---|" * len(names))
    line("break CPU, program", "break", lambda r, p: f"{p.cpu:.3f} %")
    line("break, servers' extra (X, wineserver, explorer.exe)", "break", lambda r, p: f"{p.extra():+.3f} %")
    line("break, of which the X server's", "break", lambda r, p: f"{p.x - p.base_x:+.3f} %")
    line("break, program + servers' extra", "break", lambda r, p: f"{p.cpu + p.extra():.3f} %")
    line("break wake-ups", "break", lambda r, p: f"{p.wakeups:.1f} /s")
    line("break memory over hidden idle, RSS / PSS", "break",
         lambda r, p: f"{(p.rss - r['hidden'].rss) / 1024:+.1f} / {(p.pss - r['hidden'].pss) / 1024:+.1f} MB")
    line("break load average", "break", lambda r, p: f"{p.load0:.1f}-{p.load1:.1f}")
    line("hidden idle CPU, program", "hidden", lambda r, p: f"{p.cpu:.3f} %")
    line("hidden idle, servers' extra", "hidden", lambda r, p: f"{p.extra():+.3f} %")
    line("hidden idle wake-ups", "hidden", lambda r, p: f"{p.wakeups:.2f} /s")
    line("hidden idle RSS / PSS", "hidden", lambda r, p: f"{p.rss / 1024:.1f} / {p.pss / 1024:.1f} MB")
    line("hidden idle load average", "hidden", lambda r, p: f"{p.load0:.1f}-{p.load1:.1f}")
    line("shown idle CPU, program", "shown", lambda r, p: f"{p.cpu:.3f} %")
    line("shown idle, servers' extra", "shown", lambda r, p: f"{p.extra():+.3f} %")
    line("shown idle wake-ups", "shown", lambda r, p: f"{p.wakeups:.2f} /s")
    wine_phases = [ph for n in ("do-nothing", "Lullwick") for ph in rows[n].values() if isinstance(ph, Phase)]
    print("the baseline prefix's servers over the same seconds (its DoNothing.exe waiting): X "
          f"{min(p.base_x for p in wine_phases):.3f}-{max(p.base_x for p in wine_phases):.3f} %, "
          f"wineserver and explorer.exe {min(p.base_wine for p in wine_phases):.3f}-"
          f"{max(p.base_wine for p in wine_phases):.3f} %")
    lull, floor = rows["Lullwick"], rows["do-nothing"]
    over = ((lull["break"].rss - lull["hidden"].rss) - (floor["break"].rss - floor["hidden"].rss)) / 1024
    print(f"Lullwick's break memory over the platform's floor (a plain full-screen window per "
          f"monitor): {over:+.1f} MB RSS")
    if "Workrave" in rows and rows["Workrave"].get("break"):
        w = rows["Workrave"]["break"]
        ratio = (lull["break"].cpu + lull["break"].extra()) / (w.cpu + w.extra())
        print(f"Lullwick's break (program + servers' extra) over Workrave's: {ratio:.2f}x")
    print(f"Lullwick's first frame: {first * 1000:.0f} ms from the click to both monitors painted "
          "(screenshot polling included)")
    print("ring animating: " + ", ".join(f"{n} sampled pixels changed in 2 s on monitor {i + 1}"
                                         for i, n in enumerate(moved)))
    if calls is not None:
        own, others = calls
        # Frames a second of this break (both windows share the grid): the fewest, a power of
        # two up to eight, that keep the larger ring's end within 2.5 px a frame.
        w, h = lw.MONITORS[0][:2]
        speed, fps = 2 * math.pi * round(min(w, h) * 0.21) / 300, 1
        while fps < 8 and speed / fps > 2.5:
            fps *= 2
        for label, counted in (("Lullwick.exe's", own), ("the prefix's other processes' (explorer.exe, services)", others)):
            total = sum(counted.values())
            print(f"Wine server calls of {label} in {args.count:g} s of a break: {total} ({total / args.count:.1f} a second, "
                  f"{total / args.count / fps:.1f} per frame at {fps:g} frames a second); most: "
                  + ", ".join(f"{k} {v}" for k, v in counted.most_common(8)))
    for name, shot in shots.items():
        if rows[name].get("no break"):
            print(f"{name}'s break: no window covered both monitors within 30 s of asking for it; "
                  f"the screen then: {shot}")
        else:
            print(f"{name}'s break on screen: {shot}")


if __name__ == "__main__":
    main()
