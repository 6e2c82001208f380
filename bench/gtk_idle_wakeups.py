"""Hidden idle wake-ups of the native program, beside another build of it measured in the
same run (e.g. the one before a change): each runs hidden in the tray on its own display
and bus, with a real PulseAudio on its runtime folder, for a settled stretch of a long work
period, holding off and on; the figure is the context switches of all its threads
(/proc/PID/task/*/status, voluntary and not) per minute, with its thread count and the
sound server's clients beside it (the program must hold no connection there while no break
is due).

    bench/gtk_idle_wakeups.py --exe build/linux-gtk/lullwick --reference OTHER/lullwick [--seconds 45]
"""

import argparse
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))

import gtkharness as gh  # noqa: E402
import lwharness as lw  # noqa: E402
from soundserver import SoundServer  # noqa: E402

CFG = "lullwick/Lullwick.cfg"


def switches(pid):
    """{thread id: (its name, its context switches so far)}."""
    found = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            name = (task / "comm").read_text().strip()
            total = 0
            for line in (task / "status").read_text().splitlines():
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
            found[task.name] = (name, total)
        except OSError:
            pass  # the thread ended meanwhile
    return found


def measure(exe, hold, seconds, label):
    with gh.NativeSession(f"bench-wakeups-{label}") as s, \
            SoundServer(s.root / "runtime", s.shots, home=s.root / "home") as pulse:
        s.write_config(CFG, "[Timer]\r\nWorkMinutes=40\r\n\r\n[Breaks]\r\nHoldWhenBusy="
                       f"{1 if hold else 0}\r\n")
        program = s.start_program(exe, ["--minimized"])
        s.tray_item()
        time.sleep(10)  # settled: start-up done, the tray host has read the item
        pid = program.proc.pid
        before = switches(pid)
        time.sleep(seconds)
        after = switches(pid)
        # Threads there at both ends; one that came or went meanwhile is counted from its
        # start or not at all (its name is listed).
        total = sum(n - before.get(tid, ("", 0))[1] for tid, (_, n) in after.items())
        names = ",".join(sorted(name for name, _ in after.values()))
        clients = pulse.pactl("list", "short", "clients").stdout.decode().strip().splitlines()
        return total * 60.0 / seconds, names, len(clients)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--seconds", type=float, default=45)
    args = parser.parse_args()
    print(f"{'build':<10} {'holding':<8} {'switches/min':>13} {'clients':>8}  threads")
    for hold in (False, True):
        for name, exe in (("reference", args.reference), ("this", args.exe)):
            rate, threads, clients = measure(exe, hold, args.seconds, f"{name}-{int(hold)}")
            # clients: the sound server's, pactl's own included
            print(f"{name:<10} {'on' if hold else 'off':<8} {rate:>13.1f} {clients:>8}  {threads}",
                  flush=True)


if __name__ == "__main__":
    main()
