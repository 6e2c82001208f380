"""One copy per session under Wine: a second start brings the first copy's window up and
ends, with no second tray icon and no second process left; a start with --minimized (the
log-on entry) just ends; a demonstration started beside the first copy says so in a
message box and ends when it is closed.
"""

import time
import unittest

import lwharness as lw
import test_acceptance as acc

EXE = None
TITLE = "Lullwick"


def icon_side(image, box):
    """Where the message box's blue icon lies: "left" or "right" of the box's middle."""
    bx, by, bw, bh = box.geometry()
    xs = [x for x in range(bw) for y in range(0, bh, 2)
          if (lambda p: p[2] > 120 and p[0] < 110 and p[2] > p[0] + 50)(image.pixel(bx + x, by + y))]
    if not xs:
        return None
    return "left" if sum(xs) / len(xs) < bw / 2 else "right"


def teal_columns(s, tray):
    """The x positions of the tray's columns that show the program's teal icon."""
    tx, ty, tw, th = tray.geometry()
    image = s.screenshot("tray")
    return [x for x in range(tw)
            if any(acc.near(image.pixel(tx + x, ty + y), lw.PALETTE["Teal"], 10) for y in range(th))]


class SingleInstanceTest(unittest.TestCase):
    def test_a_second_start_shows_the_first_copy(self):
        s = lw.session_for(self, "app-single-instance")
        acc.EXE = EXE
        first = acc.App(self, s, ["--minimized"], hidden=True)
        tray = first.wait_tray_icon()
        icons = teal_columns(s, tray)
        width = tray.geometry()[2]
        self.assertFalse(s.find_windows(TITLE), "started hidden in the tray")

        second = s.start_program(EXE)
        window = s.wait_window(TITLE, timeout=90)
        self.assertEqual(second.wait_exit(60), 0)
        self.assertEqual(len(s.find_windows(TITLE)), 1)
        self.assertEqual(window.geometry()[2:], (420, 668), "the first copy's settings window")
        time.sleep(1)
        self.assertEqual(tray.geometry()[2], width, "the tray grew: a second icon")
        self.assertEqual(teal_columns(s, tray), icons, "a second tray icon")
        self.assertEqual(len(acc.lullwick_processes(s)), 1)

        # The log-on entry's start while the first copy runs: nothing at all.
        window.click(*acc.NEUTRAL)
        window.key("alt+F4")  # closing hides the window into the tray
        s.wait_window_gone(TITLE)
        logon = s.start_program(EXE, ["--minimized"])
        self.assertEqual(logon.wait_exit(60), 0)
        self.assertFalse(s.find_windows(TITLE), "the minimized start showed a window")

        # A demonstration cannot run beside it: a message box says so.
        demo = s.start_program(EXE, ["--demo"])
        box = s.wait_window(TITLE, timeout=90)
        time.sleep(1)
        shot = s.screenshot("demo-refused")
        self.assertTrue(demo.running())
        self.assertLess(box.geometry()[2], 420, "a message box, not the settings window")
        self.assertEqual(icon_side(shot, box), "left")
        box.key("Return")
        self.assertEqual(demo.wait_exit(30), 0)

        # In Arabic the box reads right to left as a whole: its icon on the right.
        s.write_local("Lullwick\\Lullwick.cfg", "[Window]\r\nLanguage=ar\r\n")
        demo = s.start_program(EXE, ["--demo"])
        box = s.wait_window(TITLE, timeout=90)
        time.sleep(1)
        self.assertEqual(icon_side(s.screenshot("demo-refused-ar"), box), "right")
        box.key("Return")
        self.assertEqual(demo.wait_exit(30), 0)
        self.assertEqual(len(acc.lullwick_processes(s)), 1)
        self.assertTrue(first.program.running())


if __name__ == "__main__":
    lw.run_tests(globals())
