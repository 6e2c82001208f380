"""lullwick beside Workrave and Safe Eyes: memory and CPU idle in the tray, CPU during a
break on two monitors. Each program runs on its own copy of the end-to-end desktop
(tests/e2e/gtkharness.py), all at the same time so that each sees the same machine load.

    measure_peers.py LULLWICK DEB [IDLE_SECONDS] [BREAK_SECONDS]
"""

import os
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))
import gtkharness as gh  # noqa: E402
import lwharness as lw  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")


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


def cpu_ticks(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except (OSError, ValueError, IndexError):
            pass
    return total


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
    start, t0 = cpu_ticks(pids), time.monotonic()
    time.sleep(seconds)
    pids = tree(pid)
    return 100.0 * (cpu_ticks(pids) - start) / TICK / (time.monotonic() - t0)


class Peer:
    def __init__(self, name, argv, take_break):
        self.name, self.argv, self.take_break = name, argv, take_break
        self.result = None

    def run(self, idle, brk):
        with gh.NativeSession(f"measure-{self.name}") as s:
            # Safe Eyes copies its defaults into config folders it does not make itself.
            (s.root / "config" / self.name / "style").mkdir(parents=True, exist_ok=True)
            program = s.start_program(self.argv[0], self.argv[1:])
            time.sleep(15)  # start-up settles (fonts, bus names, first paints)
            pid = program.proc.pid
            idle_cpu = cpu_percent(pid, idle)
            rss, pss = memory_kb(tree(pid))
            self.take_break(s)
            time.sleep(3)
            covered = s.screenshot("break")
            # Both monitors painted at their top centre: a break that covers both screens.
            shown = covered.pixel(960, 20) != (0, 0, 0) and covered.pixel(2560, 20) != (0, 0, 0)
            break_cpu = cpu_percent(pid, brk)
            self.result = (rss, pss, idle_cpu, break_cpu, shown)


def lullwick_break(s):
    s.tray_click("Take a break now")


def workrave_break(s):
    # Its own command for a rest break now, found on its session-bus interface.
    lw._run(["gdbus", "call", "--session", "--dest", "org.workrave.Workrave", "--object-path",
             "/org/workrave/Workrave/UI", "--method", "org.workrave.ControlInterface.RestBreak"],
            env=s.env(), timeout=20, check=False)


def safeeyes_break(s):
    lw._run(["safeeyes", "--take-break"], env=s.env(), timeout=20, check=False)


def main():
    exe, deb = sys.argv[1], sys.argv[2]
    idle = float(sys.argv[3]) if len(sys.argv) > 3 else 120
    brk = float(sys.argv[4]) if len(sys.argv) > 4 else 20
    peers = [Peer("lullwick", [exe, "--minimized"], lullwick_break),
             Peer("workrave", ["/usr/bin/workrave"], workrave_break),
             Peer("safeeyes", ["/usr/bin/safeeyes"], safeeyes_break)]
    threads = [threading.Thread(target=p.run, args=(idle, brk)) for p in peers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    print(f"idle {idle:g} s hidden in the tray, then a break ({brk:g} s) on two monitors (1920x1080 + 1280x1024)")
    print(f"{'program':<10} {'RSS MiB':>8} {'PSS MiB':>8} {'idle CPU %':>11} {'break CPU %':>12}  break shown")
    for p in peers:
        if p.result is None:
            print(f"{p.name:<10} (failed)")
            continue
        rss, pss, ic, bc, shown = p.result
        print(f"{p.name:<10} {rss / 1024:8.1f} {pss / 1024:8.1f} {ic:11.3f} {bc:12.2f}  {'yes' if shown else 'no'}")
    print(f"{Path(deb).name}: {os.path.getsize(deb)} bytes")


if __name__ == "__main__":
    main()
