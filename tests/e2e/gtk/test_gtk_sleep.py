"""A suspend on the native program: logind's PrepareForSleep on the harness's system bus,
and, while "asleep", the wall and boot clocks moved on and the monotonic one (which leaves
out time asleep) not, through a clock shim this test builds and preloads. With 40-minute
work periods and 5-minute breaks, a sleep shorter than a break takes its length off the
countdown and brings no break; a sleep of at least a break counts as the break: a fresh
work period, no break window. For sleeps of 1 min, 3 min, 10 min and 2 h, one after the
other in one run.
"""

import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import gtkharness as gh
import lwharness as lw
from gi.repository import Gio, GLib

EXE = None
TITLE = "Lullwick"
BREAK = "Break time"
CFG = "lullwick/Lullwick.cfg"
WORK_MINUTES = 40
SLEEP_CFG = f"[Timer]\r\nWorkMinutes={WORK_MINUTES}\r\nBreakMinutes=5\r\nWarnSeconds=0\r\n"
SHIM = Path(__file__).with_name("clockshift.c")


def build_shim(folder):
    cc = shutil.which("cc") or shutil.which("gcc")
    if not cc:
        raise lw.HarnessError("no C compiler for the clock shim")
    out = Path(folder) / "libclockshift.so"
    subprocess.run([cc, "-shared", "-fPIC", "-O2", "-o", str(out), str(SHIM), "-ldl"], check=True)
    return out


class Logind:
    """org.freedesktop.login1 on the stand-in system bus: only its sleep signal."""

    def __init__(self, address):
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
                 Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        self.bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        (reply,) = self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus", "RequestName",
                                      GLib.Variant("(su)", ("org.freedesktop.login1", 4)),
                                      GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()
        if reply != 1:
            raise lw.HarnessError(f"could not own org.freedesktop.login1 ({reply})")

    def prepare_for_sleep(self, sleeping):
        self.bus.emit_signal(None, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                             "PrepareForSleep", GLib.Variant("(b)", (sleeping,)))
        self.bus.flush_sync(None)


class SleepTest(unittest.TestCase):
    def test_a_sleep_as_long_as_a_break_counts_as_the_break(self):
        s = gh.session_for(self, "gtk-sleep")
        folder = tempfile.mkdtemp(prefix="lw-clockshift-")
        self.addCleanup(shutil.rmtree, folder, True)
        shim = build_shim(folder)
        shift_file = Path(folder) / "shift"
        shift_file.write_bytes(struct.pack("<q", 0))
        logind = Logind(s.system_bus_address)
        s.write_config(CFG, SLEEP_CFG)
        program = s.start_program(EXE, ["--minimized"], env={
            "LD_PRELOAD": str(shim), "LW_CLOCK_SHIFT_FILE": str(shift_file)})
        s.tray_item(timeout=30)

        def seconds_left():
            title = s.tray_property("Title")
            m = re.search(r"next break in (\d+):(\d\d)$", title)
            self.assertTrue(m, f"the tray title {title!r} shows no countdown")
            return int(m.group(1)) * 60 + int(m.group(2))

        lw.wait_until(lambda: seconds_left() <= WORK_MINUTES * 60 - 2, 20, "the countdown running")
        shifted = 0
        for minutes, fresh in ((1, False), (3, False), (10, True), (120, True)):
            with self.subTest(sleep_minutes=minutes):
                before = seconds_left()
                logind.prepare_for_sleep(True)
                shifted += minutes * 60 * 1000
                with open(shift_file, "r+b") as f:
                    f.write(struct.pack("<q", shifted))
                logind.prepare_for_sleep(False)
                time.sleep(1.5)
                after = seconds_left()
                self.assertFalse(s.find_windows(BREAK), "a break window after the wake")
                if fresh:
                    self.assertGreaterEqual(after, WORK_MINUTES * 60 - 3,
                                            "the sleep did not count as the break")
                else:
                    self.assertLessEqual(abs((before - minutes * 60) - after), 3,
                                         f"{before} s left before the sleep, {after} s after")
        self.assertTrue(program.running())


if __name__ == "__main__":
    lw.run_tests(globals())
