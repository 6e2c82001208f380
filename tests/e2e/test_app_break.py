"""Lullwick.exe's breaks end to end, in demo mode (a minute lasts a second): a break window
on each monitor at its bounds, the break ending by itself, the next one skipped with Esc
twice, and Quit, which is refused during a break, ending the process between breaks.
"""

import time
import unittest

import lwharness as lw

EXE = None
TITLE = "Lullwick"
BREAK = "Break time"


class BreakTest(unittest.TestCase):
    def test_breaks_on_two_monitors(self):
        with lw.Session("app-break") as s:
            # Five-second work periods, fifteen-second breaks; skipping allowed.
            s.write_local("Lullwick\\Lullwick.cfg",
                          "[Timer]\r\nWorkMinutes=5\r\nBreakMinutes=15\r\nAllowSkip=1\r\n")
            program = s.start_program(EXE, ["--demo"])
            main = s.wait_window(TITLE)
            s.screenshot("working")

            lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 20, "two break windows")
            started = time.monotonic()
            def both_painted():  # the second window may paint a moment later
                img = s.screenshot("break")
                return img if img.pixel(2560, 1019) != (0, 0, 0) else None
            shot = lw.wait_until(both_painted, 10, "the second monitor's break window to paint",
                                 interval=0.5)
            geometries = sorted(lw.Window(s, x, BREAK).geometry() for x in s.find_windows(BREAK))
            with self.subTest("one window per monitor, at its bounds"):
                self.assertEqual(geometries, [(0, 0, 1920, 1080), (1920, 0, 1280, 1024)])
            with self.subTest("both monitors covered, the settings window under the cover"):
                ml, mt, mw, mh = main.geometry()
                self.assertNotEqual(shot.pixel(ml + 2, mt), lw.PALETTE["DeepTeal"])  # card top
                button = shot.pixel(ml + 160, mt + 552)                          # Break now
                self.assertLess(button[1], 150, "the accent button shows through")
                for x, y in ((5, 1075), (1925, 1019), (3195, 1019)):
                    self.assertNotEqual(shot.pixel(x, y), (0, 0, 0), (x, y))

            # Quit is refused while the break is on (a click on its place hits the cover).
            covers = [lw.Window(s, x, BREAK) for x in s.find_windows(BREAK)]
            primary = next(w for w in covers if w.geometry()[:2] == (0, 0))
            primary.click(ml + 210, mt + 614)
            time.sleep(0.5)
            self.assertTrue(program.running())

            lw.wait_until(lambda: not s.find_windows(BREAK), 25, "the break to end by itself")
            lasted = time.monotonic() - started
            # Measured from the moment both covers were seen, which a loaded machine can delay by
            # seconds: the 15 s break must not end at once, not be timed to the second.
            self.assertGreater(lasted, 6, "the break ended far too early")
            self.assertTrue(program.running())

            lw.wait_until(lambda: s.find_windows(BREAK), 15, "the next break")
            skipped_at = time.monotonic()
            shown = s.find_windows(BREAK)
            windows = [lw.Window(s, x, BREAK) for x in shown]
            focused = next((w for w in windows if w.has_focus()), windows[-1])
            focused.key("Escape", "Escape")
            lw.wait_until(lambda: not s.find_windows(BREAK), 9, "the skipped break to close")
            self.assertLess(time.monotonic() - skipped_at, 9)
            s.screenshot("skipped")

            # Between breaks now: Quit ends the program.
            s.wait_window(TITLE).click(210, 614)
            self.assertEqual(program.wait_exit(20), 0)


if __name__ == "__main__":
    lw.run_tests(globals())
