"""Lullwick.exe keeping its history, in demo mode: two breaks completed and a third skipped
with Esc twice leave those rows in history.csv; killing the process outright during the run
leaves every row written before it whole, and the next run adds to the same file.
"""

import os
import signal
import time
import unittest

import historycheck as hc
import lwharness as lw

EXE = None
TITLE = "Lullwick"


class HistoryTest(unittest.TestCase):
    def test_rows_of_a_run_and_a_kill(self):
        with lw.Session("app-history") as s:
            s.write_local("Lullwick\\Lullwick.cfg", hc.CONFIG)
            program = s.start_program(EXE, ["--demo"])
            s.wait_window(TITLE)
            journal = lambda: s.read_local("Lullwick\\history.csv")

            def escape():
                w = lw.Window(s, s.find_windows(hc.BREAK)[0], hc.BREAK)
                w.key("Escape")
                time.sleep(0.3)
                w.key("Escape")

            before = hc.run_breaks(self, s, journal, escape)
            os.kill(program.proc.pid, signal.SIGKILL)
            program.proc.wait(timeout=10)
            after = hc.rows(journal())
            self.assertEqual(after[:len(before)], before, "every earlier row is whole")

            program = s.start_program(EXE, ["--demo"])
            main = s.wait_window(TITLE)
            again = lw.wait_until(lambda: (lambda r: r if len(r) > len(after) else None)(
                hc.rows(journal())), 15, "the next run's first rows")
            self.assertEqual(again[:len(after)], after)
            self.assertEqual(again[len(after)][0], "started")
            with self.subTest("the History page shows today's breaks, in English"):
                rhythm, _ = hc.page_shot(self, s, main, "en")
            with self.subTest("Clear history asks first; Esc answers no and keeps the file"):
                rhythm.click(24 + 192 + 90, 68 + 398 + 18)  # the Clear history button
                time.sleep(2)
                s.screenshot("clear-asks")
                s.xdotool("key", "Escape")
                time.sleep(1)
                self.assertEqual(hc.rows(journal())[:len(again)], again)
            program.stop()

            # The same page in Arabic (Quit was not used: the settings file is the test's).
            s.write_local("Lullwick\\Lullwick.cfg", hc.CONFIG + "\r\n[Window]\r\nLanguage=ar\r\n")
            program = s.start_program(EXE, ["--demo"])
            main = s.wait_window(TITLE)
            with self.subTest("and in Arabic"):
                hc.page_shot(self, s, main, "ar")
            program.stop()


if __name__ == "__main__":
    lw.run_tests(globals())
