"""A save that fails inside a mouse press, on the native program: with a file standing where
the settings folder should be, a click on the focus stepper's + reports the error in a modal
box, which takes the mouse, so the click's release never reaches the window; once the box is
dismissed, the next click goes where it is aimed (the Sound switch) instead of stepping the
stepper again.
"""

import time
import unittest

import gtkharness as gh
import lwharness as lw

EXE = None
TITLE = "Lullwick"
PLUS = (236 + 160 - 19, 186 + 19)  # the focus stepper's plus disc, client coordinates
SOUND = (373, 390 + 15)            # the Sound switch


class FailedPressTest(unittest.TestCase):
    def test_the_next_click_reaches_its_control(self):
        s = gh.session_for(self, "gtk-failed-press")
        blocker = s.config_path("lullwick")
        blocker.write_text("not a folder")  # every save fails
        program = s.start_program(EXE)
        window = s.wait_window(TITLE, timeout=30)
        time.sleep(1)

        window.click(*PLUS)
        box = lw.wait_until(lambda: [x for x in s.find_windows(TITLE) if x != window.xid], 20,
                            "the error box")[-1]
        s.screenshot("error-box")
        lw.Window(s, box, TITLE).key("Return")
        lw.wait_until(lambda: box not in s.find_windows(TITLE), 10, "the box to close")

        blocker.unlink()  # saves work again: the next change is written
        window.click(*SOUND)
        data = lw.wait_until(lambda: s.read_config("lullwick/Lullwick.cfg"), 10,
                             "the file after the click on the switch")
        text = data.decode("ascii")
        self.assertIn("WorkMinutes=45\r\n", text, "the stepper stepped once, by its own click")
        self.assertIn("Sound=0\r\n", text, "the click on the switch reached the switch")
        s.tray_click("Quit")
        self.assertEqual(program.wait_exit(20), 0)


if __name__ == "__main__":
    lw.run_tests(globals())
