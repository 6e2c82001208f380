"""The native settings window end to end: its size and centring on the primary monitor,
pixels at the same text-free points as under Wine in English, Albanian and Arabic (mirrored)
and at GDK scale 2, the countdown moving, and Quit from the tray menu ending the process
with the settings file written and no process left.
"""

import time
import unittest

import gtkharness as gh
import lwharness as lw

EXE = None
TITLE = "Lullwick"
CFG = "lullwick/Lullwick.cfg"
DEFAULT_FILE = ("[Timer]\r\nWorkMinutes=40\r\nBreakMinutes=5\r\nWarnSeconds=60\r\nAllowSkip=0\r\n"
                "Sound=1\r\n\r\n[Window]\r\nMinimizeToTray=1\r\nTrayTipShown=0\r\n"
                "Language={lang}\r\n")


class WindowTest(unittest.TestCase):
    def start(self, s, language=None):
        if language:
            s.write_config(CFG, f"[Window]\r\nLanguage={language}\r\n")
        program = s.start_program(EXE)
        window = s.wait_window(TITLE, timeout=30)
        time.sleep(1.5)  # a few ticks: the bar shows its first dot
        return program, window

    def check_layout(self, s, window, label, scale, rtl):
        return lw.check_settings_window(self, s, window, label, scale, rtl)

    def quit_by_tray(self, s, program):
        quit_item = [e for e in s.tray_menu() if not e["separator"]][-1]  # the last, in any language
        s.tray_click(quit_item["label"])
        self.assertEqual(program.wait_exit(20), 0)
        lw.wait_until(lambda: not s.processes(), 10, "every lullwick process to end")

    def test_english(self):
        s = gh.session_for(self, "gtk-window-en")
        program, window = self.start(s)
        self.assertIsNone(s.read_config(CFG), "loading never writes the file")
        shot, (left, top, width, height) = self.check_layout(s, window, "english", 1.0, False)
        self.assertEqual(left + width // 2, 960, "centred on the primary monitor")
        clock = lambda img: img.region(left + 24, top + 40, 200, 50)
        time.sleep(1.2)
        self.assertNotEqual(clock(shot), clock(s.screenshot("english-later")), "the countdown moves")
        self.quit_by_tray(s, program)
        self.assertEqual(s.read_config(CFG).decode(), DEFAULT_FILE.format(lang="en"))

    def test_albanian_and_arabic(self):
        for lang, rtl in (("sq", False), ("ar", True)):
            with self.subTest(lang), gh.NativeSession(f"gtk-window-{lang}") as s:
                program, window = self.start(s, lang)
                self.check_layout(s, window, lang, 1.0, rtl)
                self.quit_by_tray(s, program)
                self.assertIn(f"Language={lang}\r\n", s.read_config(CFG).decode())

    def test_scale_2(self):
        # GDK_SCALE=2 on monitors large enough for the doubled window.
        s = gh.session_for(self, "gtk-window-scale2", scale=2,
                           monitors=((2560, 1600, 0, 0), (1280, 1024, 2560, 0)))
        program, window = self.start(s)
        self.check_layout(s, window, "scale-2", 2.0, False)
        self.quit_by_tray(s, program)


if __name__ == "__main__":
    lw.run_tests(globals())
