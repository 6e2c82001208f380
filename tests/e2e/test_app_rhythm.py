"""Lullwick.exe's rhythm of the day end to end, under Wine on the two-monitor display: a
demo cycle with every second break long (a short break, then a long one, on both monitors,
their lengths measured from the windows' appearing and going), an eye break that one Esc
ends, working hours that leave out today (no break or heads-up; the card says when they
resume), and the rhythm window opened with Ctrl+comma and by the keyboard alone,
screenshotted in English and Arabic at 100 % and 150 %.
"""

import datetime
import time
import unittest

import lwharness as lw

EXE = None
TITLE = "Lullwick"
BREAK = "Break time"
CFG = "Lullwick\\Lullwick.cfg"


def break_span(s, timeout):
    """Waits for the break windows on both monitors; returns (seconds they were up, count)."""
    lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, timeout, "the break on both monitors",
                  interval=0.05)
    shown = time.monotonic()
    lw.wait_until(lambda: not s.find_windows(BREAK), 60, "the break to end", interval=0.05)
    return time.monotonic() - shown


class RhythmTest(unittest.TestCase):
    def test_a_short_break_then_a_long_one(self):
        with lw.Session("app-rhythm-long") as s:
            s.write_local(CFG, "[Timer]\r\nWorkMinutes=4\r\nBreakMinutes=4\r\nWarnSeconds=0\r\n"
                               "[Rhythm]\r\nLongBreakEvery=2\r\nLongBreakMinutes=12\r\n")
            program = s.start_program(EXE, ["--demo"])
            s.wait_window(TITLE)
            short = break_span(s, 30)
            lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 20, "the long break")
            time.sleep(1)
            s.screenshot("long-break")
            long_ = break_span(s, 5) + 1
            # Up for 4 s and 12 s; on a loaded machine the windows' appearing and going can each
            # be seen a few seconds late, so the two are compared rather than timed.
            self.assertLess(short, 10, f"the short break lasted {short:.1f} s")
            self.assertGreater(long_ - short, 4, f"short {short:.1f} s, long {long_:.1f} s")
            self.assertLess(long_, 20, f"the long break lasted {long_:.1f} s")
            program.stop()

    def test_an_eye_break_and_one_esc(self):
        with lw.Session("app-rhythm-eye") as s:
            s.write_local(CFG, "[Timer]\r\nWorkMinutes=60\r\nWarnSeconds=0\r\n"
                               "[Rhythm]\r\nEyeBreakMinutes=10\r\nEyeBreakSeconds=30\r\n")
            program = s.start_program(EXE, ["--demo"])
            s.wait_window(TITLE)
            lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 30, "the eye break on both monitors")
            time.sleep(1)
            s.screenshot("eye-break")
            windows = [lw.Window(s, x, BREAK) for x in s.find_windows(BREAK)]
            focused = next((w for w in windows if w.has_focus()), windows[0])
            focused.key("Escape")  # one press, skipping not allowed
            lw.wait_until(lambda: not s.find_windows(BREAK), 5, "one Esc to end the eye break")
            program.stop()

    def test_off_hours(self):
        with lw.Session("app-rhythm-off-hours") as s:
            today = datetime.datetime.now().isoweekday()
            others = "".join(str(d) for d in range(1, 8) if d != today)
            s.write_local(CFG, "[Timer]\r\nWorkMinutes=2\r\nBreakMinutes=2\r\nWarnSeconds=60\r\n"
                               f"[Rhythm]\r\nWorkHours=1\r\nWorkDays={others}\r\n"
                               "WorkFrom=00:00\r\nWorkTo=00:00\r\n")
            program = s.start_program(EXE, ["--demo"])
            s.wait_window(TITLE)
            time.sleep(8)  # four demo periods would have passed
            self.assertEqual(s.find_windows(BREAK), [], "no break off hours")
            s.screenshot("off-hours-card")
            program.stop()

    def test_the_window_by_keyboard_in_two_languages_and_densities(self):
        for lang, ppi in (("en", None), ("ar", None), ("en", 144), ("ar", 144)):
            with self.subTest(f"{lang} {ppi or 96}"), \
                    lw.Session(f"app-rhythm-window-{lang}-{ppi or 96}", ppi=ppi) as s:
                s.write_local(CFG, f"[Window]\r\nLanguage={lang}\r\n")
                program = s.start_program(EXE)
                main = s.wait_window(TITLE)
                time.sleep(1)
                main.key("ctrl+comma")
                title = "Lullwick — Rhythm" if lang == "en" else "Lullwick — الإيقاع"
                rhythm = s.wait_window(title)
                _, _, width, height = rhythm.geometry()
                scale = (ppi or 96) / 96
                self.assertEqual((width, height), (round(420 * scale), round(576 * scale)))  # two pages
                time.sleep(0.5)
                s.screenshot(f"rhythm-{lang}-{ppi or 96}")
                # Keyboard alone: past the page selector, the first switch, on.
                rhythm.key("Tab", "Tab", "space")
                lw.wait_until(lambda: "LongBreakEvery=4" in (s.read_local(CFG) or ""), 10,
                              "the switch saved")
                program.stop()


if __name__ == "__main__":
    lw.run_tests(globals())
