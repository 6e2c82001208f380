"""Time away counted as a break on the native program, in demo mode (a minute lasts a
second; the two-minute threshold stays two real minutes): with no input at all the countdown
stops after two minutes, the break that would have come does not, and the first input
starts a full work period instead of the rest of the old one. Beside it, on an X server
without the screen saver extension, the idle time is not known: the same program takes its
break on time.

No xdotool call may move the pointer or type on the first display before the return: each
would be input.
"""

import time
import unittest

import gtkharness as gh
import lwharness as lw

EXE = None
TITLE = "Lullwick"
BREAK = "Break time"
CFG = "lullwick/Lullwick.cfg"
WORK = 150  # seconds: longer than the two minutes, so that the break would fall due while away
AWAY_CFG = (f"[Timer]\r\nWorkMinutes={WORK}\r\nBreakMinutes=5\r\nWarnSeconds=0\r\n\r\n"
            "[Breaks]\r\nCountTimeAway=1\r\n")


def countdown(s, window, label):
    """The settings window's countdown, as pixels."""
    left, top, _, _ = window.geometry()
    return s.screenshot(label).region(left + 24, top + 40, 200, 50)


def start(s, exe, args, env=None):
    s.write_config(CFG, AWAY_CFG)
    return s.start_program(exe, args, env=env)


def away_then_back(test, s, window, shown, come_back, meanwhile=lambda: None):
    """Nobody there past two minutes and past the period's end: no break, the countdown
    stands still. Then come_back() is the return: the countdown runs again and a full period
    starts, so the 30 s the old one had left when it stopped do not bring the break.
    meanwhile() runs about once a second throughout."""
    def no_break_for(deadline, what):
        while time.monotonic() < deadline:
            test.assertFalse(s.find_windows(BREAK), what)
            meanwhile()
            time.sleep(1)

    no_break_for(shown + WORK + 15, "a break came while nobody was there")
    frozen = countdown(s, window, "away")
    time.sleep(2)
    test.assertEqual(countdown(s, window, "still-away"), frozen, "the countdown ran while away")
    come_back()
    lw.wait_until(lambda: countdown(s, window, "back") != frozen, 10,
                  "the countdown after the return", interval=0.5)
    no_break_for(time.monotonic() + 40, "the old period went on after the return")


class AwayTest(unittest.TestCase):
    def test_time_away_skips_the_break(self):
        s = gh.session_for(self, "gtk-away")
        blind = gh.session_for(self, "gtk-away-no-saver", server_args=["-extension", "MIT-SCREEN-SAVER"])
        blind_program = start(blind, EXE, ["--demo", "--minimized"])
        program = start(s, EXE, ["--demo"])
        window = s.wait_window(TITLE, timeout=30)
        shown = time.monotonic()  # the program started a little before
        blind_breaks = []

        def watch_blind():
            if not blind_breaks and blind.find_windows(BREAK):
                blind_breaks.append(time.monotonic())

        def come_back():
            x, y, w, _ = window.geometry()
            s.xdotool("mousemove", x + w // 2, y + 60)

        away_then_back(self, s, window, shown, come_back, watch_blind)
        self.assertTrue(blind_breaks, "with the idle time not known, the break did not come")
        self.assertTrue(program.running())
        self.assertTrue(blind_program.running())


if __name__ == "__main__":
    lw.run_tests(globals())
