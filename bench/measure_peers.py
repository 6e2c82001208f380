"""lullwick beside Workrave and Safe Eyes: memory and CPU idle and hidden, CPU during a break
on two monitors. Each program runs on its own copy of the end-to-end desktop
(tests/e2e/gtkharness.py), all at the same time so that each sees the same machine load.
CPU is the time on a CPU of every thread of the program's process tree over wall time; memory
is summed over that tree from smaps_rollup after the idle stretch.

    measure_peers.py LULLWICK DEB [IDLE_SECONDS] [BREAK_SECONDS]
"""

import json
import os
import shutil
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))
import gtkharness as gh  # noqa: E402
import lwharness as lw  # noqa: E402

def tree(root_pid):
    """The pid and every descendant's pid."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    out, todo = [], [root_pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo += children.get(p, [])
    return out


def cpu_seconds(pids):
    """Time on a CPU of every thread of the processes, from the scheduler's own nanosecond
    count (/proc/PID/task/TID/schedstat): the clock-tick counts of /proc/PID/stat are too
    coarse for programs that sleep nearly all the time."""
    total = 0
    for p in pids:
        try:
            tasks = os.listdir(f"/proc/{p}/task")
        except OSError:
            continue
        for t in tasks:
            try:
                with open(f"/proc/{p}/task/{t}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    return total / 1e9


def memory_kb(pids):
    rss = pss = 0
    for p in pids:
        try:
            for line in open(f"/proc/{p}/smaps_rollup"):
                if line.startswith("Rss:"):
                    rss += int(line.split()[1])
                elif line.startswith("Pss:"):
                    pss += int(line.split()[1])
        except OSError:
            pass
    return rss, pss


def cpu_percent(pid, seconds):
    pids = tree(pid)
    start, t0 = cpu_seconds(pids), time.monotonic()
    time.sleep(seconds)
    # The same processes: a helper that ended meanwhile took its time with it, one that
    # started would count from zero.
    return 100.0 * (cpu_seconds(pids) - start) / (time.monotonic() - t0)


def covers_every_monitor(s):
    """Whether each monitor lies inside some visible window: a break that covers both
    screens, whatever it paints (Workrave's cover is a dimmed copy of the empty desktop)."""
    boxes = []
    for xid in s.visible_windows():
        try:
            boxes.append(lw.Window(s, xid, "").geometry())
        except lw.HarnessError:
            continue  # gone meanwhile
    root = (0, 0, max(x + w for w, h, x, y in s.monitors), max(y + h for w, h, x, y in s.monitors))
    def inside(m):
        w, h, x, y = m
        return any(bx <= x and by <= y and bx + bw >= x + w and by + bh >= y + h
                   for bx, by, bw, bh in boxes if (bx, by, bw, bh) != root)
    return all(inside(m) for m in s.monitors)


class Peer:
    def __init__(self, name, argv, take_break, prepare=None):
        self.name, self.argv, self.take_break, self.prepare = name, argv, take_break, prepare
        self.result = None
        self.error = None

    def run(self, idle, brk):
        try:
            with gh.NativeSession(f"measure-{self.name}") as s:
                if self.prepare:
                    self.prepare(s)
                program = s.start_program(self.argv[0], self.argv[1:])
                time.sleep(15)  # start-up settles (fonts, bus names, first paints)
                if not program.running():
                    raise lw.HarnessError("it ended during start-up (see its log)")
                pid = program.proc.pid
                idle_cpu = cpu_percent(pid, idle)
                rss, pss = memory_kb(tree(pid))
                self.take_break(s)
                shown = True
                try:
                    lw.wait_until(lambda: covers_every_monitor(s), 30, "a break on every monitor", 0.5)
                except lw.HarnessError:
                    shown = False
                time.sleep(3)  # the break's first paints and animations started
                s.screenshot("break")
                break_cpu = cpu_percent(pid, brk)
                self.result = (rss, pss, idle_cpu, break_cpu, shown)
        except Exception as e:  # reported in the table; the other programs go on
            self.error = f"{type(e).__name__}: {e}"


def lullwick_break(s):
    s.tray_click("Take a break now")


def workrave_prepare(s):
    # Its own options, set as a user would in its preferences: breaks block input and
    # screen (a cover on every monitor, as the others show), and no timer window on the
    # desktop (it has no status-notifier icon to hide into; this is its nearest to hidden).
    for schema, key, value in (("org.workrave.gui.breaks", "block-mode", "2"),
                               ("org.workrave.gui.main-window", "enabled", "false")):
        lw._run(["gsettings", "set", schema, key, value], env=s.env(), timeout=20)


def workrave_break(s):
    # Its own command for a rest break now, on its session-bus interface.
    lw._run(["gdbus", "call", "--session", "--dest", "org.workrave.Workrave", "--object-path",
             "/org/workrave/Workrave/UI", "--method", "org.workrave.ControlInterface.RestBreak"],
            env=s.env(), timeout=20)


SAFEEYES_DEFAULTS = Path("/usr/lib/python3/dist-packages/safeeyes/config")


def safeeyes_prepare(s):
    # Its settings and style sheet as its first start would copy them (it makes no folders
    # of its own), with its short break (what --take-break starts) at five minutes, as
    # lullwick's default break, so that the break outlasts the measurement.
    folder = s.root / "config" / "safeeyes"
    (folder / "style").mkdir(parents=True, exist_ok=True)
    shutil.copy(SAFEEYES_DEFAULTS / "style" / "safeeyes_style.css", folder / "style")
    config = json.loads((SAFEEYES_DEFAULTS / "safeeyes.json").read_text(encoding="utf-8"))
    config["short_break_duration"] = 300
    (folder / "safeeyes.json").write_text(json.dumps(config, indent=4), encoding="utf-8")


def safeeyes_break(s):
    lw._run(["safeeyes", "--take-break"], env=s.env(), timeout=20)


def main():
    exe, deb = sys.argv[1], sys.argv[2]
    idle = float(sys.argv[3]) if len(sys.argv) > 3 else 120
    brk = float(sys.argv[4]) if len(sys.argv) > 4 else 30
    peers = [Peer("lullwick", [exe, "--minimized"], lullwick_break),
             Peer("workrave", ["/usr/bin/workrave"], workrave_break, workrave_prepare),
             Peer("safeeyes", ["/usr/bin/safeeyes"], safeeyes_break, safeeyes_prepare)]
    threads = [threading.Thread(target=p.run, args=(idle, brk)) for p in peers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    print(f"idle {idle:g} s hidden, then {brk:g} s of a break on two monitors "
          f"(1920x1080 + 1280x1024), the three programs side by side on {os.cpu_count()} cores")
    print(f"{'program':<10} {'RSS MiB':>8} {'PSS MiB':>8} {'idle CPU %':>11} {'break CPU %':>12}  break covers both")
    for p in peers:
        if p.result is None:
            print(f"{p.name:<10} failed: {p.error}")
            continue
        rss, pss, ic, bc, shown = p.result
        print(f"{p.name:<10} {rss / 1024:8.1f} {pss / 1024:8.1f} {ic:11.3f} {bc:12.2f}  {'yes' if shown else 'no'}")
    print(f"{Path(deb).name}: {os.path.getsize(deb)} bytes")


if __name__ == "__main__":
    main()
