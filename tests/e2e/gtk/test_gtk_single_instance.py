"""One copy per desktop session on the native program: a copy started while another runs asks
the first to show its window and ends, so there is one process and one tray item; started
with --minimized it just ends.
"""

import time
import unittest

import gtkharness as gh
import lwharness as lw

EXE = None
TITLE = "Lullwick"


class SingleInstanceTest(unittest.TestCase):
    def test_a_second_start_shows_the_first_copy(self):
        s = gh.session_for(self, "gtk-single-instance")
        first = s.start_program(EXE, ["--minimized"])
        s.tray_item()
        time.sleep(1)
        self.assertEqual(s.find_windows(TITLE), [], "started hidden in the tray")

        quiet = s.start_program(EXE, ["--minimized"])
        self.assertEqual(quiet.wait_exit(20), 0)
        self.assertEqual(s.find_windows(TITLE), [], "a minimized second start shows nothing")

        second = s.start_program(EXE)
        self.assertEqual(second.wait_exit(20), 0)
        s.wait_window(TITLE, timeout=15)
        s.screenshot("first-copy-shown")
        self.assertTrue(first.running())
        self.assertEqual(len(s.processes()), 1, "one process")
        s.tray_click("Quit")
        self.assertEqual(first.wait_exit(20), 0)


if __name__ == "__main__":
    lw.run_tests(globals())
