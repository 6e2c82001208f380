"""The native program keeping its history, in demo mode: two breaks completed and a third
skipped with Esc twice leave those rows in history.csv; killing the process outright during
the run leaves every row written before it whole, and the next run adds to the same file.
"""

import os
import signal
import time
import unittest

import gtkharness as gh
import historycheck as hc
import lwharness as lw

EXE = None
TITLE = "Lullwick"


class HistoryTest(unittest.TestCase):
    def test_rows_of_a_run_and_a_kill(self):
        s = gh.session_for(self, "gtk-history")
        s.write_config("lullwick/Lullwick.cfg", hc.CONFIG)
        program = s.start_program(EXE, ["--demo"])
        s.wait_window(TITLE, timeout=30)

        def journal():
            data = s.read_config("lullwick/history.csv")
            return data.decode("utf-8") if data is not None else None

        def escape():
            s.xdotool("key", "Escape")
            time.sleep(0.3)
            s.xdotool("key", "Escape")

        before = hc.run_breaks(self, s, journal, escape)
        os.kill(program.proc.pid, signal.SIGKILL)
        program.proc.wait(timeout=10)
        after = hc.rows(journal())
        self.assertEqual(after[:len(before)], before, "every earlier row is whole")

        program = s.start_program(EXE, ["--demo"])
        main = s.wait_window(TITLE, timeout=30)
        again = lw.wait_until(lambda: (lambda r: r if len(r) > len(after) else None)(
            hc.rows(journal())), 15, "the next run's first rows")
        self.assertEqual(again[:len(after)], after)
        self.assertEqual(again[len(after)][0], "started")
        with self.subTest("the History page shows today's breaks, in English"):
            hc.page_shot(self, s, main, "en")
        program.stop()

        s.write_config("lullwick/Lullwick.cfg", hc.CONFIG + "\r\n[Window]\r\nLanguage=ar\r\n")
        program = s.start_program(EXE, ["--demo"])
        main = s.wait_window(TITLE, timeout=30)
        with self.subTest("and in Arabic"):
            hc.page_shot(self, s, main, "ar")
        program.stop()


if __name__ == "__main__":
    lw.run_tests(globals())
