"""Holding a due break on the native program, in demo mode (a minute lasts a second): the
window the window manager names active holds it while it covers a monitor with its frame
and belongs to another program that is not the desktop or a panel; the break follows,
after its heads-up and grace, once that window closes.

The program starts hidden in the tray, so the other program's window keeps the focus.
"""

import time
import unittest

import gtkharness as gh
import lwharness as lw

EXE = None
BREAK = "Break time"
CFG = "lullwick/Lullwick.cfg"
WORK = 12  # seconds: time enough for the other window to be up before the break is due
# No heads-up: a hold ends with a 15 s grace.
HOLD_CFG = (f"[Timer]\r\nWorkMinutes={WORK}\r\nBreakMinutes=5\r\nWarnSeconds=0\r\n\r\n"
            "[Breaks]\r\nHoldWhenBusy=1\r\n")
HELD_HINT = "Lullwick: break held for a full-screen app"


def start(s):
    """The program in demo mode with the hold on, hidden in the tray; when it started."""
    s.write_config(CFG, HOLD_CFG)
    program = s.start_program(EXE, ["--demo", "--minimized"])
    started = time.monotonic()
    s.tray_item()
    return program, started


def no_break_until(test, s, deadline, what):
    """Fails as soon as a break window shows before the deadline (time.monotonic())."""
    while time.monotonic() < deadline:
        test.assertFalse(s.find_windows(BREAK), what)
        time.sleep(0.5)


class HoldTest(unittest.TestCase):
    def open_active(self, s, *args, **kwargs):
        other, window = s.open_window(*args, **kwargs)
        lw.wait_until(lambda: s.active_window() == window.xid, 5, "the stand-in to name it active")
        return other

    def test_a_full_screen_window_holds_the_break_until_it_closes(self):
        s = gh.session_for(self, "gtk-hold-full-screen")
        program, started = start(s)
        other = self.open_active(s, "Other Full Screen", 0, 0, 1920, 1080)
        s.screenshot("held")
        no_break_until(self, s, started + WORK + 12, "a break came over the full-screen window")
        self.assertEqual(s.tray_property("Title"), HELD_HINT)
        self.assertTrue(program.running())

        notices = len(s.desktop_events("notify"))
        other.stop()
        closed = time.monotonic()
        lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 40, "the break after the hold")
        waited = time.monotonic() - closed
        s.screenshot("break")
        self.assertGreater(waited, 8, "the break came without its grace")
        heads_up = s.desktop_events("notify")[notices:]
        self.assertTrue(heads_up, "no heads-up when the hold ended")
        self.assertEqual(heads_up[0]["summary"], "Break coming up")

    def test_which_windows_hold_the_break(self):
        # (what, client area, its properties, held): frames as a reparenting window manager
        # publishes them; a panel or the desktop covering the monitor is not work in front.
        cases = (
            ("framed, on the second monitor", (1920, 30, 1280, 994), {"frame": (0, 0, 30, 0)}, True),
            ("full-screen state over maximized", (0, 0, 1920, 1080),
             {"states": ("maximized_vert", "maximized_horz", "fullscreen")}, True),
            ("maximized with its title bar", (0, 0, 1920, 1080),
             {"states": ("maximized_vert", "maximized_horz")}, False),
            ("the desktop", (0, 0, 1920, 1080), {"kind": "desktop"}, False),
            ("a panel", (0, 0, 1920, 1080), {"kind": "dock"}, False),
        )
        for what, (left, top, width, height), props, held in cases:
            with self.subTest(what), gh.NativeSession(f"gtk-hold-{what}") as s:
                program, started = start(s)
                self.open_active(s, "Other Window", left, top, width, height, **props)
                if held:
                    no_break_until(self, s, started + WORK + 6, "the break was not held")
                    self.assertEqual(s.tray_property("Title"), HELD_HINT)
                else:
                    lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2,
                                  started + WORK + 10 - time.monotonic(), "the break on time")
                self.assertTrue(program.running())


if __name__ == "__main__":
    lw.run_tests(globals())
