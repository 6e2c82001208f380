"""The native program on Wayland, under Debian's Weston (its desktop shell, the pixman
renderer, outputs read back by its screenshooter): headless with one output, and nested on
the X display with two. The window shows, nothing critical is reported at start, a break
covers each output edge to edge (no border of a frame or its shadow), and on a compositor
without a tray or a task bar a second start brings back a window that was put away.
Skipped, saying why, where Weston cannot start.
"""

import time
import unittest

import gtkharness as gh
import lwharness as lw

EXE = None
CFG = "lullwick/Lullwick.cfg"
LONG_BREAKS = "[Timer]\r\nWorkMinutes=60\r\nBreakMinutes=60\r\nWarnSeconds=0\r\n"
BACKGROUND = lw.PALETTE["Background"]


def wayland_session(test, name, **kwargs):
    """The session, or the test skipped where Weston cannot start at all; anything that goes
    wrong once it runs (the program's start included) fails the test."""
    try:
        return gh.session_for(test, name, **kwargs)
    except gh.WestonUnavailable as e:
        test.skipTest(str(e))


def backdrop_at(shot, x, y):
    r, g, b = shot.pixel(x, y)
    return r < 40 and 15 < g < 100 and 30 < b < 100


def criticals(s):
    log = s.shots / "lullwick.log"
    text = log.read_text(errors="replace") if log.exists() else ""
    return [line for line in text.splitlines() if "CRITICAL" in line]


def window_pixels(shot):
    """How many pixels show the settings window's background."""
    count = 0
    for y in range(0, shot.height, 4):
        for x in range(0, shot.width, 4):
            if shot.pixel(x, y) == BACKGROUND:
                count += 1
    return count * 16


class WaylandTest(unittest.TestCase):
    def check_break_covers(self, s, outputs):
        s.tray_click("Take a break now")

        def covered():
            shot = s.wayland_screenshot("break")
            for left, top, w, h in outputs:
                for x, y in ((left, top), (left + w - 1, top), (left, top + h - 1),
                             (left + w - 1, top + h - 1), (left + w // 2, top), (left, top + h // 2)):
                    if not backdrop_at(shot, x, y):
                        return None
            return shot
        lw.wait_until(covered, 20, "the break edge to edge on every output", interval=1)

    def test_headless(self):
        s = wayland_session(self, "gtk-wayland-headless", wayland="headless")
        s.write_config(CFG, LONG_BREAKS)
        program = s.start_program(EXE, ["--demo"], env=s.wayland_env())
        lw.wait_until(lambda: window_pixels(s.wayland_screenshot("window")) > 150000, 30,
                      "the settings window", interval=1)
        self.check_break_covers(s, [(0, 0) + s.WAYLAND_OUTPUT])
        self.assertEqual(criticals(s), [])
        self.assertTrue(program.running())

    def test_nested_two_outputs(self):
        s = wayland_session(self, "gtk-wayland-nested", wayland="nested")
        s.write_config(CFG, LONG_BREAKS)
        program = s.start_program(EXE, ["--demo", "--minimized"], env=s.wayland_env())
        s.tray_item()
        count, w, h = s.NESTED_OUTPUTS
        self.check_break_covers(s, [(i * w, 0, w, h) for i in range(count)])
        self.assertEqual(criticals(s), [])
        self.assertTrue(program.running())

    def test_without_a_tray_a_second_start_brings_the_window_back(self):
        s = wayland_session(self, "gtk-wayland-no-tray", wayland="headless", host=False)
        first = s.start_program(EXE, ["--minimized"], env=s.wayland_env())
        time.sleep(3)
        self.assertLess(window_pixels(s.wayland_screenshot("put-away")), 20000,
                        "started minimized: nothing on the screen")
        second = s.start_program(EXE, env=s.wayland_env())
        self.assertEqual(second.wait_exit(20), 0)
        lw.wait_until(lambda: window_pixels(s.wayland_screenshot("back")) > 150000, 15,
                      "the window back", interval=1)
        self.assertEqual(criticals(s), [])
        self.assertTrue(first.running())


if __name__ == "__main__":
    lw.run_tests(globals())
