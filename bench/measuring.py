"""What the measuring scripts (measure_peers.py, wine_figures.py) read of a process and the
machine, and how they start the peers (Workrave, Safe Eyes) so that each one really shows its
own full-screen break.

CPU of a process counts every thread it ever had, also the ones that ended during the phase:
the live threads' scheduler nanoseconds (/proc/PID/task/TID/schedstat, exact) are followed
through the phase, a thread that ends keeps what it was last seen with, and the process's own
total (utime + stime in /proc/PID/stat, which the kernel keeps for the whole thread group,
exited threads included, in clock ticks) is the floor: where it grew by more than the
threads seen (threads that came and went between two looks), it counts.
"""

import contextlib
import json
import os
import shutil
import threading
import time
from pathlib import Path

TICK = os.sysconf("SC_CLK_TCK")


def _read(path):
    try:
        with open(path) as f:
            return f.read()
    except (OSError, ProcessLookupError):
        return ""


def load_average():
    """The 1-minute load average now."""
    text = _read("/proc/loadavg").split()
    return float(text[0]) if text else float("nan")


def children(pid):
    """Every descendant of pid now alive."""
    kids = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = _read(f"/proc/{entry}/stat")
            if stat:
                with contextlib.suppress(ValueError, IndexError):
                    kids.setdefault(int(stat.rsplit(")", 1)[1].split()[1]), []).append(int(entry))
    out, todo = [], [pid]
    while todo:
        for c in kids.get(todo.pop(), []):
            out.append(c)
            todo.append(c)
    return out


def tree(pid):
    return [pid] + children(pid)


def _process_ticks(pid):
    """utime + stime of the whole thread group, seconds."""
    stat = _read(f"/proc/{pid}/stat")
    if not stat:
        return None
    fields = stat.rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def _thread_ns(pid):
    out = {}
    with contextlib.suppress(OSError):
        for tid in os.listdir(f"/proc/{pid}/task"):
            fields = _read(f"/proc/{pid}/task/{tid}/schedstat").split()
            if fields:
                out[int(tid)] = int(fields[0])
    return out


def _switches(pid):
    total = 0
    with contextlib.suppress(OSError):
        for tid in os.listdir(f"/proc/{pid}/task"):
            for line in _read(f"/proc/{pid}/task/{tid}/status").splitlines():
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


class CpuClock:
    """CPU time of a fixed set of processes (and, with follow_children, of the children each
    has during the phase), every thread counted, exited ones included. Call sample() now and
    then during the phase (a background thread does it with start()), then stop()."""

    def __init__(self, pids, follow_children=False, interval=0.5):
        self.roots = list(pids)
        self.follow = follow_children
        self.interval = interval
        self._first_thread = {}   # (pid, tid) -> ns when first seen
        self._last_thread = {}    # (pid, tid) -> ns when last seen
        self._first_ticks = {}    # pid -> process total when first seen, seconds
        self._last_ticks = {}
        self._switch0 = {}
        self._switch1 = {}
        self._stop = threading.Event()
        self._thread = None
        self._started = False
        self.seconds = 0.0

    def _pids(self):
        if not self.follow:
            return self.roots
        out = []
        for r in self.roots:
            out += tree(r)
        return out

    def sample(self):
        for pid in self._pids():
            ticks = _process_ticks(pid)
            if ticks is None:
                continue
            self._first_ticks.setdefault(pid, 0 if self._started else ticks)
            self._last_ticks[pid] = ticks
            for tid, ns in _thread_ns(pid).items():
                # A process or thread seen first during the phase counts from zero only if it
                # started during the phase; otherwise from when it was first seen.
                self._first_thread.setdefault((pid, tid), 0 if self._started else ns)
                self._last_thread[(pid, tid)] = ns
            sw = _switches(pid)
            self._switch0.setdefault(pid, 0 if self._started else sw)
            self._switch1[pid] = sw

    def start(self):
        self._started = False
        self._t0 = time.monotonic()
        self.sample()
        self._started = True
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()
        return self

    def _run(self):
        while not self._stop.wait(self.interval):
            self.sample()

    def stop(self):
        self._stop.set()
        if self._thread:
            self._thread.join()
        self.sample()
        self.seconds = time.monotonic() - self._t0
        return self

    def cpu_seconds(self):
        total = 0.0
        for pid, last in self._last_ticks.items():
            threads = sum(ns - self._first_thread[key] for key, ns in self._last_thread.items()
                          if key[0] == pid) / 1e9
            # The process's own total, exited threads included; two ticks of rounding.
            own = last - self._first_ticks[pid]
            total += own if own > threads + 2.0 / TICK else threads
        return total

    def percent(self):
        return 100.0 * self.cpu_seconds() / self.seconds if self.seconds > 0 else float("nan")

    def wakeups(self):
        """Voluntary context switches a second, all threads (ended ones up to their last look)."""
        n = sum(self._switch1[p] - self._switch0[p] for p in self._switch1)
        return n / self.seconds if self.seconds > 0 else float("nan")


def measure(pids, seconds, follow_children=False):
    """A CpuClock over pids for seconds."""
    clock = CpuClock(pids, follow_children).start()
    time.sleep(seconds)
    return clock.stop()


def memory_kb(pids):
    """(RSS, PSS) kilobytes summed over the processes."""
    rss = pss = 0
    for p in pids:
        for line in _read(f"/proc/{p}/smaps_rollup").splitlines():
            parts = line.split()
            if len(parts) >= 2 and parts[0] == "Rss:":
                rss += int(parts[1])
            elif len(parts) >= 2 and parts[0] == "Pss:":
                pss += int(parts[1])
    return rss, pss


# --- the peers ------------------------------------------------------------------------------

SAFEEYES_DEFAULTS = Path("/usr/lib/python3/dist-packages/safeeyes/config")


def safeeyes_config(config_home):
    """Safe Eyes' settings and style sheet in config_home as its first start would copy them,
    with its short break (what --take-break starts) at five minutes, as lullwick's default
    break, so that the break outlasts the measurement, and Smart Pause off: it pauses Safe
    Eyes while nobody types, and nobody types on a measured display."""
    folder = Path(config_home) / "safeeyes"
    (folder / "style").mkdir(parents=True, exist_ok=True)
    shutil.copy(SAFEEYES_DEFAULTS / "style" / "safeeyes_style.css", folder / "style")
    config = json.loads((SAFEEYES_DEFAULTS / "safeeyes.json").read_text(encoding="utf-8"))
    config["short_break_duration"] = 300
    for plugin in config.get("plugins", []):
        if plugin.get("id") == "smartpause":
            plugin["enabled"] = False
    (folder / "safeeyes.json").write_text(json.dumps(config, indent=4), encoding="utf-8")


def own_network(command):
    """command in a network namespace of its own with only a loopback device: Safe Eyes
    serves its command interface on a fixed local port, so without one it could answer (or
    be answered by) another user's copy. Needs root or unprivileged user namespaces."""
    if os.geteuid() == 0:
        prefix = ["unshare", "--net"]
    else:
        prefix = ["unshare", "--net", "--map-root-user"]
    return prefix + ["sh", "-c", 'ip link set lo up && exec "$@"', "sh"] + list(command)


def in_network_of(pid, command):
    """command run in the network namespace of process pid."""
    return ["nsenter", "-t", str(pid), "-n"] + list(command)


def workrave_settings(env, run):
    """Workrave's own options, set as a user would in its preferences: breaks block input and
    screen (a cover on every monitor, as the others show), and no timer window on the
    desktop (it has no status-notifier icon to hide into; this is its nearest to hidden)."""
    for schema, key, value in (("org.workrave.gui.breaks", "block-mode", "2"),
                               ("org.workrave.gui.main-window", "enabled", "false")):
        run(["gsettings", "set", schema, key, value], env)


def workrave_rest_break(env, run):
    """Its own command for a rest break now, on its session-bus interface."""
    run(["gdbus", "call", "--session", "--dest", "org.workrave.Workrave", "--object-path",
         "/org/workrave/Workrave/UI", "--method", "org.workrave.ControlInterface.RestBreak"], env)


def covers_every_monitor(session, monitors):
    """Whether each monitor (width, height, x, y) lies inside some visible window of the
    session's display. The root, and a window the size of the whole screen (Wine's desktop
    window), cover nothing."""
    import lwharness as lw  # the scripts put tests/e2e on the path before importing this
    boxes = []
    for xid in session.visible_windows():
        try:
            boxes.append(lw.Window(session, xid, "").geometry())
        except lw.HarnessError:
            continue  # gone meanwhile
    whole = (0, 0, max(x + w for w, h, x, y in monitors), max(y + h for w, h, x, y in monitors))
    def inside(mon):
        w, h, x, y = mon
        return any(bx <= x and by <= y and bx + bw >= x + w and by + bh >= y + h
                   for bx, by, bw, bh in boxes if (bx, by, bw, bh) != whole)
    return all(inside(mon) for mon in monitors)
