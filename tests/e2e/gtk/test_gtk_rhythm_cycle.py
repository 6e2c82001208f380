"""The native program's rhythm of the day end to end, on its two-monitor display: a demo
cycle with every second break long (a short break, then a long one, on both monitors,
their lengths measured from the windows' appearing and going), an eye break that one Esc
ends, and working hours that leave out today (no break or heads-up; the card says when
they resume).
"""

import datetime
import time
import unittest

import gtkharness as gh
import lwharness as lw

EXE = None
TITLE = "Lullwick"
BREAK = "Break time"
CFG = "lullwick/Lullwick.cfg"


def break_span(s, timeout):
    """Waits for the break windows on both monitors; returns the seconds they were up."""
    lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, timeout, "the break on both monitors",
                  interval=0.05)
    shown = time.monotonic()
    lw.wait_until(lambda: not s.find_windows(BREAK), 60, "the break to end", interval=0.05)
    return time.monotonic() - shown


class RhythmCycleTest(unittest.TestCase):
    def test_a_short_break_then_a_long_one(self):
        s = gh.session_for(self, "gtk-rhythm-long")
        s.write_config(CFG, "[Timer]\r\nWorkMinutes=4\r\nBreakMinutes=4\r\nWarnSeconds=0\r\n"
                            "[Rhythm]\r\nLongBreakEvery=2\r\nLongBreakMinutes=12\r\n")
        program = s.start_program(EXE, ["--demo"])
        s.wait_window(TITLE, timeout=30)
        short = break_span(s, 30)
        lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 20, "the long break")
        time.sleep(1)
        s.screenshot("long-break")
        long_ = break_span(s, 5) + 1
        self.assertLess(short, 10, f"the short break lasted {short:.1f} s")
        self.assertGreater(long_ - short, 4, f"short {short:.1f} s, long {long_:.1f} s")
        self.assertLess(long_, 20, f"the long break lasted {long_:.1f} s")
        program.stop()

    def test_an_eye_break_and_one_esc(self):
        s = gh.session_for(self, "gtk-rhythm-eye")
        s.write_config(CFG, "[Timer]\r\nWorkMinutes=60\r\nWarnSeconds=0\r\n"
                            "[Rhythm]\r\nEyeBreakMinutes=10\r\nEyeBreakSeconds=30\r\n")
        program = s.start_program(EXE, ["--demo"])
        s.wait_window(TITLE, timeout=30)
        lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 30, "the eye break on both monitors")
        time.sleep(1)
        s.screenshot("eye-break")
        # No keyboard guard: the window manager still hears its keys during an eye break.
        before = len(s.wm_keys())
        s.xdotool("key", "super")
        lw.wait_until(lambda: len(s.wm_keys()) > before, 5, "the stand-in to hear Super")
        windows = [lw.Window(s, x, BREAK) for x in s.find_windows(BREAK)]
        focused = next((w for w in windows if w.has_focus()), windows[0])
        focused.key("Escape")
        lw.wait_until(lambda: not s.find_windows(BREAK), 5, "one Esc to end the eye break")
        program.stop()

    def test_off_hours(self):
        s = gh.session_for(self, "gtk-rhythm-off-hours")
        today = datetime.datetime.now().isoweekday()
        others = "".join(str(d) for d in range(1, 8) if d != today)
        s.write_config(CFG, "[Timer]\r\nWorkMinutes=2\r\nBreakMinutes=2\r\nWarnSeconds=60\r\n"
                            f"[Rhythm]\r\nWorkHours=1\r\nWorkDays={others}\r\n"
                            "WorkFrom=00:00\r\nWorkTo=00:00\r\n")
        program = s.start_program(EXE, ["--demo"])
        s.wait_window(TITLE, timeout=30)
        time.sleep(8)
        self.assertEqual(s.find_windows(BREAK), [], "no break off hours")
        self.assertTrue(s.tray_property("Title").startswith("Lullwick: off hours — breaks resume "))
        self.assertFalse([e for e in s.desktop_events("notify")], "no heads-up")
        s.screenshot("off-hours-card")
        program.stop()


if __name__ == "__main__":
    lw.run_tests(globals())
