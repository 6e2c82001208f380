"""Lullwick.exe's settings window end to end: its size and centring, pixels at text-free
points in English, Albanian, Arabic and at 150 %, the countdown moving, closing into the
tray and coming back from it, and Quit ending the process with the settings written.
"""

import time
import unittest
from fractions import Fraction

import lwharness as lw

EXE = None
TITLE = "Lullwick"
DISC = lw.PALETTE["Teal"]
DEFAULT_FILE = ("[Timer]\r\nWorkMinutes=40\r\nBreakMinutes=5\r\nWarnSeconds=60\r\nAllowSkip=0\r\n"
                "Sound=1\r\n\r\n[Window]\r\nMinimizeToTray=1\r\nTrayTipShown={tip}\r\n"
                "Language={lang}\r\n")


def cfg_bytes(s):
    path = s.local_appdata() / "Lullwick" / "Lullwick.cfg"
    return path.read_bytes() if path.is_file() else None


class WindowTest(unittest.TestCase):
    def session(self, name, ppi=None):
        return lw.session_for(self, name, ppi)

    def start(self, s, language=None):
        if language:
            s.write_local("Lullwick\\Lullwick.cfg", f"[Window]\r\nLanguage={language}\r\n")
        program = s.start_program(EXE)
        window = s.wait_window(TITLE)
        time.sleep(1.5)  # a few ticks: the bar shows its first dot
        return program, window

    def check_layout(self, s, window, label, scale, rtl):
        return lw.check_settings_window(self, s, window, label, scale, rtl)

    def test_english_countdown_tray_and_quit(self):
        s = self.session("app-window-en")
        program, window = self.start(s)
        self.assertIsNone(cfg_bytes(s), "loading never writes the file")
        shot, (left, top, width, height) = self.check_layout(s, window, "english", 1.0, False)
        with self.subTest("centred on the primary monitor"):
            self.assertLessEqual(abs(left + width // 2 - 960), 8)
        with self.subTest("the tray icon shows the drawn disc"):
            tray = s.find_windows("Wine System Tray")
            self.assertTrue(tray)
            tx, ty, tw, th = lw.Window(s, tray[0], "tray").geometry()
            pixels = shot.region(tx, ty, min(tw, 24), th)
            self.assertTrue(any(lw.near(p, DISC, 10) for p in pixels))
        with self.subTest("the countdown moves"):
            clock = lambda img: img.region(left + 24, top + 40, 200, 50)
            time.sleep(1.2)
            later = s.screenshot("english-later")
            self.assertNotEqual(clock(shot), clock(later))

        window.key_until("alt+F4", lambda: not s.find_windows(TITLE), "the window to hide")
        self.assertTrue(program.running(), "closing never ends the program")
        data = lw.wait_until(lambda: cfg_bytes(s), 10, "the file after the tray tip")
        self.assertEqual(data.decode(), DEFAULT_FILE.format(tip=1, lang="en"))
        s.screenshot("hidden-in-tray")

        tray = lw.Window(s, s.find_windows("Wine System Tray")[0], "tray")
        tray.click(10, 10)
        window = s.wait_window(TITLE, timeout=15)
        s.screenshot("back-from-tray")

        window.click(210, 614)  # Quit
        self.assertEqual(program.wait_exit(20), 0)
        self.assertEqual(cfg_bytes(s).decode(), DEFAULT_FILE.format(tip=1, lang="en"))

    def test_albanian_and_arabic(self):
        for lang, rtl in (("sq", False), ("ar", True)):
            with self.subTest(lang), lw.Session(f"app-window-{lang}") as s:
                program, window = self.start(s, lang)
                self.check_layout(s, window, lang, 1.0, rtl)
                window.click(210, 614)
                self.assertEqual(program.wait_exit(20), 0)
                self.assertIn(f"Language={lang}\r\n", cfg_bytes(s).decode())

    def test_150_percent(self):
        s = self.session("app-window-150", ppi=144)
        program, window = self.start(s)
        self.check_layout(s, window, "scaled-150", 1.5, False)
        window.click(315, 921)  # Quit at 150 %
        self.assertEqual(program.wait_exit(20), 0)
        # Quit writes the file even when nothing was changed.
        self.assertEqual(cfg_bytes(s).decode(), DEFAULT_FILE.format(tip=0, lang="en"))

    def test_175_percent_is_scaled_down_to_fit_the_monitor(self):
        s = self.session("app-window-175", ppi=168)
        program, window = self.start(s)
        left, top, width, height = window.geometry()
        # 175 % would make the window 1169 rows high: it is laid out at the largest density
        # at which it fits the 1080-row primary monitor, title bar included.
        fits = [p for p in range(167, 95, -1)
                if (width, height) == ((420 * p * 2 + 96) // 192, (668 * p * 2 + 96) // 192)]
        self.assertTrue(fits, f"client {width} x {height}")
        ppi = fits[0]
        self.assertGreater(ppi, 96)
        self.assertGreaterEqual(top, 0)
        self.assertLessEqual(top + height, 1080)
        self.check_layout(s, window, "scaled-to-fit", Fraction(ppi, 96), False)
        quit_x, quit_y = ((210 * ppi * 2 + 96) // 192, (614 * ppi * 2 + 96) // 192)
        window.click(quit_x, quit_y)  # Quit is on the screen and answers
        self.assertEqual(program.wait_exit(20), 0)


if __name__ == "__main__":
    lw.run_tests(globals())
