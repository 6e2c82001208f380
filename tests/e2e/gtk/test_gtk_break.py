"""The native program's breaks end to end, in demo mode (a minute lasts a second): a break
window on each monitor at its bounds with the exact backdrop pixels, the keyboard grab
keeping Super and Alt+Tab from the window manager while Esc still reaches the break
window (two presses skip it), the grab released after the break, and the heads-up as a
desktop notification.
"""

import time
import unittest

import gtkharness as gh
import lwharness as lw

EXE = None
TITLE = "Lullwick"
BREAK = "Break time"
TOP, BOTTOM = lw.PALETTE["Background"], lw.PALETTE["DarkTeal"]  # the backdrop, top down


def backdrop(y, height):
    """The backdrop's colour on row y: the two ends mixed by y / (height - 1), each channel
    rounded halves to even (Python's round)."""
    t = y / (height - 1)
    a, b = TOP, BOTTOM
    return tuple(int(round(p + (q - p) * t)) for p, q in zip(a, b))


class BreakTest(unittest.TestCase):
    def test_breaks_grab_and_heads_up(self):
        s = gh.session_for(self, "gtk-break")
        # Eight-second work periods with a three-second heads-up, sixty-second breaks.
        s.write_config("lullwick/Lullwick.cfg",
                       "[Timer]\r\nWorkMinutes=8\r\nBreakMinutes=60\r\nWarnSeconds=3\r\nAllowSkip=1\r\n")
        program = s.start_program(EXE, ["--demo"])
        s.wait_window(TITLE, timeout=30)

        with self.subTest("before the break the window manager hears Super"):
            s.xdotool("key", "super")
            lw.wait_until(lambda: "Super_L" in s.wm_keys(), 5, "the stand-in to hear Super")

        notes = lw.wait_until(lambda: s.desktop_events("notify"), 15, "the heads-up notification")
        self.assertEqual(notes[0]["summary"], "Break coming up")
        self.assertIn("seconds", notes[0]["body"])
        self.assertEqual((notes[0]["app"], notes[0]["timeout"]), ("Lullwick", 8000))

        lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 15, "two break windows")
        def both_painted():
            img = s.screenshot("break")
            return img if img.pixel(1925, 1023) != (0, 0, 0) and img.pixel(5, 0) != (0, 0, 0) else None
        shot = lw.wait_until(both_painted, 10, "both break windows to paint", interval=0.5)
        geometries = sorted(lw.Window(s, x, BREAK).geometry() for x in s.find_windows(BREAK))
        self.assertEqual(geometries, [(0, 0, 1920, 1080), (1920, 0, 1280, 1024)])
        with self.subTest("exact backdrop at text-free points of both monitors"):
            for x, left, height in ((5, 0, 1080), (1914, 0, 1080), (1925, 1920, 1024), (3194, 1920, 1024)):
                for y in (0, height // 2, height - 1):
                    self.assertEqual(shot.pixel(x, y), backdrop(y, height), (x, y))
            self.assertEqual(shot.pixel(2500, 1050), (0, 0, 0), "below the smaller monitor: no cover")

        with self.subTest("the grab keeps the window manager's keys"):
            before = len(s.wm_keys())
            for keys in ("super", "Super_R", "alt+Tab", "alt+shift+Tab", "alt+F4", "ctrl+alt+Right"):
                s.xdotool("key", keys)
                time.sleep(0.1)
            time.sleep(0.5)
            self.assertEqual(s.wm_keys()[before:], [])
            self.assertEqual(len(s.find_windows(BREAK)), 2, "Alt+F4 closes no break window")

        with self.subTest("Esc still reaches the break window: twice skips"):
            s.xdotool("key", "Escape")
            time.sleep(0.3)
            s.xdotool("key", "Escape")
            lw.wait_until(lambda: not s.find_windows(BREAK), 5, "the skipped break to close")

        with self.subTest("after the break the grab is gone"):
            before = len(s.wm_keys())
            s.xdotool("key", "super")
            lw.wait_until(lambda: len(s.wm_keys()) > before, 5, "the stand-in to hear Super again")
        self.assertTrue(program.running())


if __name__ == "__main__":
    lw.run_tests(globals())
