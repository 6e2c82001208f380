"""A save that fails inside a mouse press, end to end: with a file standing where the
settings folder should be, a click on the focus stepper's + reports the error in a message
box; once the box is dismissed, the next click goes where it is aimed (here the Sound switch)
instead of stepping the stepper again.
"""

import time
import unittest

import lwharness as lw

EXE = None
TITLE = "Lullwick"
PLUS = (236 + 160 - 19, 186 + 19)  # the focus stepper's plus disc, client coordinates
SOUND = (373, 390 + 15)            # the Sound switch
QUIT = (210, 614)


class FailedPressTest(unittest.TestCase):
    def test_the_next_click_reaches_its_control(self):
        with lw.Session("app-failed-press") as s:
            blocker = s.local_appdata() / "Lullwick"
            blocker.write_text("not a folder")  # every save fails
            program = s.start_program(EXE)
            window = s.wait_window(TITLE)
            time.sleep(1)

            window.click(*PLUS)
            box = lw.wait_until(
                lambda: [x for x in s.find_windows(TITLE) if x != window.xid], 20,
                "the error box")[-1]
            s.screenshot("error-box")
            lw.Window(s, box, TITLE).key("Return")
            lw.wait_until(lambda: box not in s.find_windows(TITLE), 10, "the box to close")

            blocker.unlink()  # saves work again: the next change is written
            window.click(*SOUND)
            path = s.local_appdata() / "Lullwick" / "Lullwick.cfg"
            data = lw.wait_until(lambda: path.is_file() and path.read_bytes(), 10,
                                 "the file after the click on the switch")
            text = data.decode("ascii")
            self.assertIn("WorkMinutes=45\r\n", text, "the stepper stepped once, by its own click")
            self.assertIn("Sound=0\r\n", text, "the click on the switch reached the switch")
            s.screenshot("after")
            window.click(*QUIT)
            self.assertEqual(program.wait_exit(20), 0)


if __name__ == "__main__":
    lw.run_tests(globals())
