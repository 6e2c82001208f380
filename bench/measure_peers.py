"""lullwick beside Workrave and Safe Eyes, and beside two references: a GTK program that does
nothing (no window; the baseline of every server's figure) and the GTK floor, the same
program covering each monitor with a full-screen window whose number it redraws each second
(bench/gtk/GtkFloor.cpp). Each one runs on its own copy of the end-to-end desktop
(tests/e2e/gtkharness.py: its own X server, two monitors 1920x1080 + 1280x1024, session bus
and tray host) with openbox as the window manager (a real one, which waits for events; the
tests' stand-in polls), all five at the same time, phase for phase, so that each sees the same
machine load.

Phases: hidden idle (each program as it runs in the tray), then a break (lullwick's "Take a
break now", Workrave's rest break through its own command, Safe Eyes' --take-break, the
floor's covers). Per program and phase:
  CPU            % of one core over the phase, every thread of the program's processes,
                 exited ones included (bench/measuring.py)
  X server extra its X server's CPU beyond the do-nothing program's X server in the same phase
  memory         RSS and PSS summed over the program's processes at the end of the phase;
                 the break's is the growth over hidden idle
A peer's break counts only where it covered both monitors (a visible window over each, read
from the X server) and a screenshot of it was saved; otherwise its row says not measured.

    measure_peers.py LULLWICK FLOOR DEB [IDLE_SECONDS=120] [BREAK_SECONDS=60] [OTHER_LULLWICK]

OTHER_LULLWICK, another build of lullwick (an earlier one, say), is measured beside the rest
in the same run as "lullwick-other".
"""

import os
import shutil
import signal
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
import gtkharness as gh  # noqa: E402
import lwharness as lw  # noqa: E402
import measuring as m  # noqa: E402



class Phase:
    def __init__(self, program, server, load0, load1, rss, pss):
        self.program, self.server = program, server
        self.load = (load0, load1)
        self.rss, self.pss = rss, pss


class Peer:
    """One program on its own desktop. start(s) returns the pid to measure; take_break(s, pid)
    starts its break (None: it has none)."""

    def __init__(self, name, start, take_break=None, follow_children=False):
        self.name, self.start, self.take_break = name, start, take_break
        self.follow = follow_children
        self.idle = self.brk = None
        self.shown = None   # the screenshot proving the break, when there is one
        self.shown_path = None  # its file; without a break, the screen's when it was asked for
        self.error = None

    WAITS = 4  # the phase boundaries every program meets

    def run(self, barrier, idle, brk):
        self.waits = 0
        def meet():
            self.waits += 1
            barrier.wait()
        try:
            with gh.NativeSession(f"measure-{self.name}", wm="openbox") as s:
                pid = self.start(s)
                time.sleep(15)  # start-up settles (fonts, bus names, first paints)
                self._alive(pid)
                meet()
                self.idle = self._phase(s, pid, idle)
                meet()
                if self.take_break:
                    self.take_break(s, pid)
                    try:
                        lw.wait_until(lambda: m.covers_every_monitor(s, s.monitors), 30, "a break on every monitor", 0.5)
                        time.sleep(3)  # the first paints and animations started
                        self.shown = s.screenshot("break")
                        self.shown_path = sorted(s.shots.glob("*-break.png"))[-1]
                    except lw.HarnessError:
                        self.shown = None
                        s.screenshot("no-cover")  # what it showed instead, for the report
                        self.shown_path = sorted(s.shots.glob("*-no-cover.png"))[-1]
                meet()
                self.brk = self._phase(s, pid, brk)
                meet()
        except Exception as e:  # reported in the table; the other programs go on
            self.error = f"{type(e).__name__}: {e}"
            while self.waits < self.WAITS:
                meet()

    @staticmethod
    def _alive(pid):
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            raise lw.HarnessError("it ended during start-up (see its log)") from None

    def _phase(self, s, pid, seconds):
        load0 = m.load_average()
        prog = m.CpuClock(m.tree(pid), follow_children=True).start()
        server = m.CpuClock([s.server_pid()]).start()
        time.sleep(seconds)
        prog.stop()
        server.stop()
        rss, pss = m.memory_kb(m.tree(pid))
        return Phase(prog, server, load0, m.load_average(), rss, pss)


def start_program(argv, prepare=None):
    def start(s):
        if prepare:
            prepare(s)
        return s.start_program(argv[0], argv[1:]).proc.pid
    return start


def lullwick_break(s, pid):
    s.tray_click("Take a break now")


def workrave_prepare(s):
    m.workrave_settings(s.env(), lambda cmd, env: lw._run(cmd, env=env, timeout=20))


def workrave_break(s, pid):
    m.workrave_rest_break(s.env(), lambda cmd, env: lw._run(cmd, env=env, timeout=20))


def safeeyes_start(s):
    m.safeeyes_config(s.root / "config")
    # Its own network namespace: its fixed command port cannot meet another user's copy.
    command = m.own_network(["/usr/bin/safeeyes"])
    program = s.start_program(shutil.which(command[0]), command[1:])
    # The measured process is Safe Eyes itself (unshare and sh hand over to it with exec).
    return program.proc.pid


def safeeyes_break(s, pid):
    lw._run(m.in_network_of(pid, ["safeeyes", "--take-break"]), env=s.env(), timeout=30)


def floor_break(s, pid):
    os.kill(pid, signal.SIGUSR1)


def run_side_by_side(peers, idle, brk):
    """Every peer on its own desktop at the same time, phase for phase."""
    barrier = threading.Barrier(len(peers), timeout=idle + brk + 300)
    threads = [threading.Thread(target=p.run, args=(barrier, idle, brk)) for p in peers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def main():
    exe, floor, deb = sys.argv[1], sys.argv[2], sys.argv[3]
    idle = float(sys.argv[4]) if len(sys.argv) > 4 else 120
    brk = float(sys.argv[5]) if len(sys.argv) > 5 else 60
    other = sys.argv[6] if len(sys.argv) > 6 else None
    peers = [Peer("lullwick", start_program([exe, "--minimized"]), lullwick_break)]
    if other:
        peers.append(Peer("lullwick-other", start_program([other, "--minimized"]), lullwick_break))
    peers += [Peer("workrave", start_program(["/usr/bin/workrave"], workrave_prepare), workrave_break),
              Peer("safeeyes", safeeyes_start, safeeyes_break),
              Peer("gtk-floor", start_program([floor]), floor_break),
              Peer("do-nothing", start_program([floor]))]
    run_side_by_side(peers, idle, brk)

    base = peers[-1]
    print(f"Native figures: {idle:g} s hidden idle, then {brk:g} s of a 5-minute break; monitors "
          "1920x1080 + 1280x1024; openbox; all five side by side on "
          f"{os.cpu_count()} cores; CPU in % of one core")
    for p in peers:
        if p.error:
            print(f"{p.name}: failed: {p.error}")
    if base.error or base.idle is None:
        print("the do-nothing program failed: no server figures")
        return
    shown = [p for p in peers[:-1] if p.brk is not None]
    names = [p.name for p in shown]
    print("| | " + " | ".join(names) + " |")
    print("|---|" + "---|" * len(names))

    def cell(p, phase, fn):
        ph = getattr(p, phase)
        if ph is None:
            return "-"
        if phase == "brk" and p.take_break and p.shown is None:
            return "not measured (no break on screen)"
        return fn(p, ph, getattr(base, phase))

    def row(label, phase, fn):
        print(f"| {label} | " + " | ".join(cell(p, phase, fn) for p in shown) + " |")

    extra = lambda ph, b: ph.server.percent() - b.server.percent()
    row("break CPU, program", "brk", lambda p, ph, b: f"{ph.program.percent():.3f} %")
    row("break, X server's extra CPU", "brk", lambda p, ph, b: f"{extra(ph, b):+.3f} %")
    row("break, program + X server's extra", "brk",
        lambda p, ph, b: f"{ph.program.percent() + extra(ph, b):.3f} %")
    row("break wake-ups, program", "brk", lambda p, ph, b: f"{ph.program.wakeups():.1f} /s")
    row("break memory, RSS / PSS growth over hidden idle", "brk",
        lambda p, ph, b: f"{(ph.rss - p.idle.rss) / 1024:+.1f} / {(ph.pss - p.idle.pss) / 1024:+.1f} MB")
    row("hidden idle CPU, program", "idle", lambda p, ph, b: f"{ph.program.percent():.3f} %")
    row("hidden idle, X server's extra CPU", "idle", lambda p, ph, b: f"{extra(ph, b):+.3f} %")
    row("hidden idle RSS / PSS", "idle", lambda p, ph, b: f"{ph.rss / 1024:.1f} / {ph.pss / 1024:.1f} MB")
    print(f"do-nothing program's X server: {base.idle.server.percent():.3f} % idle, "
          f"{base.brk.server.percent():.3f} % in the break phase")
    print(f"load average (1 min) at the start and end of each phase: hidden idle "
          f"{base.idle.load[0]:.1f}-{base.idle.load[1]:.1f}, break {base.brk.load[0]:.1f}-{base.brk.load[1]:.1f}")
    for p in shown:
        if p.take_break:
            print(f"{p.name}'s break on screen: " + (str(p.shown_path) if p.shown else
                                                     f"not shown; the screen then: {p.shown_path}"))
    print(f"{Path(deb).name}: {os.path.getsize(deb)} bytes")


if __name__ == "__main__":
    main()
