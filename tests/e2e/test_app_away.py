"""Time away counted as a break under Wine, in demo mode (a minute lasts a second; the
two-minute threshold stays two real minutes): with no input at all the countdown stops
after two minutes, the break that would have come does not, and the first input starts a
full work period instead of the rest of the old one.

No xdotool call may move the pointer or type before the return: each would be input.
"""

import time
import unittest

import lwharness as lw
import test_acceptance as acc

EXE = None
BREAK = "Break time"
CFG = "Lullwick\\Lullwick.cfg"
WORK = 150  # seconds: longer than the two minutes, so that the break would fall due while away


class AwayTest(unittest.TestCase):
    def test_time_away_skips_the_break(self):
        s = lw.session_for(self, "app-away")
        s.write_local(CFG, f"[Timer]\r\nWorkMinutes={WORK}\r\nBreakMinutes=5\r\nWarnSeconds=0\r\n"
                           "\r\n[Breaks]\r\nCountTimeAway=1\r\n")
        acc.EXE = EXE
        app = acc.App(self, s, ["--demo"])
        shown = time.monotonic()  # the program started a little before

        # Past two minutes and past the 150 s the period had: no break comes.
        deadline = shown + WORK + 15
        while time.monotonic() < deadline:
            self.assertFalse(s.find_windows(BREAK), "a break came while nobody was there")
            time.sleep(1)
        frozen = app.shot("away").clock()
        time.sleep(2)
        self.assertEqual(app.shot("still-away").clock(), frozen, "the countdown ran while away")

        # Back: a full period starts at once, so neither the 30 s the old one had left
        # when it stopped nor anything near brings the break.
        x, y, w, h = app.window.geometry()
        s.xdotool("mousemove", x + w // 2, y + 60)
        back = app.wait_look("back", lambda sh: sh.clock() != frozen, "the countdown after the return")
        time.sleep(1.5)
        self.assertNotEqual(app.shot("running").clock(), back.clock(), "the countdown runs again")
        returned = time.monotonic()
        while time.monotonic() < returned + 45:
            self.assertFalse(s.find_windows(BREAK), "the old period went on after the return")
            time.sleep(1)
        self.assertTrue(app.program.running())


if __name__ == "__main__":
    lw.run_tests(globals())
