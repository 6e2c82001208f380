"""Quiet hours on the native program, in demo mode: the desktop's do-not-disturb holds a due
break (Xfce's notifyd setting in a real xfconfd, set with xfconf-query; GNOME's banners
switched off in a real dconf, set with gsettings), and so does a program inhibiting idle
through the session manager (a stand-in for GNOME's, fakesession.py, with the real
method calls a video player makes). Each hold says why in the tray hint, and its end lets
the break come after the grace.
"""

import subprocess
import sys
import time
import unittest

import gtkharness as gh
import lwharness as lw
from gi.repository import Gio, GLib

EXE = None
BREAK = "Break time"
CFG = "lullwick/Lullwick.cfg"
WORK = 10
HOLD_CFG = (f"[Timer]\r\nWorkMinutes={WORK}\r\nBreakMinutes=5\r\nWarnSeconds=0\r\n\r\n"
            "[Breaks]\r\nHoldWhenBusy=1\r\n")
DND_HINT = "Break held: do not disturb is on"


def run(s, *args):
    subprocess.run(list(args), env=s.env(), check=True, timeout=20, capture_output=True)


class QuietTest(unittest.TestCase):
    def held_then_released(self, s, hint, end):
        s.write_config(CFG, HOLD_CFG)
        program = s.start_program(EXE, ["--demo", "--minimized"])
        started = time.monotonic()
        s.tray_item()
        lw.wait_until(lambda: s.tray_property("Title") == hint, WORK + 15, f"the hint {hint!r}")
        deadline = started + WORK + 6
        while time.monotonic() < deadline:
            self.assertFalse(s.find_windows(BREAK), "a break came in the quiet hour")
            time.sleep(0.5)
        end()
        ended = time.monotonic()
        lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 40, "the break after the quiet hour")
        self.assertGreater(time.monotonic() - ended, 8, "the break came without its grace")
        self.assertTrue(program.running())

    def test_xfce_do_not_disturb(self):
        s = gh.session_for(self, "gtk-quiet-xfce")
        set_dnd = lambda on: run(s, "xfconf-query", "-c", "xfce4-notifyd", "-p", "/do-not-disturb",
                                 "-n", "-t", "bool", "-s", "true" if on else "false")
        set_dnd(True)
        self.held_then_released(s, DND_HINT, lambda: set_dnd(False))

    def test_gnome_banners_off(self):
        s = gh.session_for(self, "gtk-quiet-gnome")
        banners = lambda on: run(s, "gsettings", "set", "org.gnome.desktop.notifications",
                                 "show-banners", "true" if on else "false")
        banners(False)
        self.held_then_released(s, DND_HINT, lambda: banners(True))

    def test_a_program_inhibiting_idle(self):
        s = gh.session_for(self, "gtk-quiet-inhibit")
        log = s.root / "session.log"
        s._spawn([sys.executable, str(gh.HERE / "gtk" / "fakesession.py"), str(log)], "fakesession")
        lw.wait_until(lambda: log.is_file() and "ready" in log.read_text(), 20, "the session manager")
        manager = ("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager")
        # Flag 8: the session must not go idle (what a video player asks).
        (cookie,) = s._call(*manager, "Inhibit", GLib.Variant("(susu)", ("org.gnome.Totem", 0, "Playing", 8)), "(u)")
        self.held_then_released(s, "Break held: Totem keeps the screen awake",
                                lambda: s._call(*manager, "Uninhibit", GLib.Variant("(u)", (cookie,)), None))


if __name__ == "__main__":
    lw.run_tests(globals())
