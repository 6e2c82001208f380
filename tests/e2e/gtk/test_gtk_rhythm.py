"""The native rhythm window end to end: it opens from the tray menu and with Ctrl+comma in
the settings window, is driven by the keyboard alone (a switch turned on is saved at once),
and is screenshotted in English and Arabic at scales 1 and 2; on a desktop without a tray
host the settings window shows the link to it.
"""

import time
import unittest

import gtkharness as gh
import lwharness as lw

EXE = None
TITLE = "Lullwick"
RHYTHM = "Lullwick — Rhythm"
CFG = "lullwick/Lullwick.cfg"


class RhythmWindowTest(unittest.TestCase):
    def start(self, s, language="en"):
        s.write_config(CFG, f"[Window]\r\nLanguage={language}\r\n")
        program = s.start_program(EXE)
        window = s.wait_window(TITLE, timeout=30)
        time.sleep(1)
        return program, window

    def test_opens_from_the_tray_and_by_keyboard(self):
        s = gh.session_for(self, "gtk-rhythm")
        program, window = self.start(s)
        s.tray_click("Rhythm settings…")
        rhythm = s.wait_window(RHYTHM, timeout=10)
        left, top, width, height = rhythm.geometry()
        self.assertEqual((width, height), (420, 576))  # the page selector above two pages
        s.screenshot("rhythm-from-tray")
        # Keyboard alone: Tab past the page selector to the first switch, Space turns long
        # breaks on.
        rhythm.key("Tab", "Tab", "space")
        lw.wait_until(lambda: b"LongBreakEvery=4" in (s.read_config(CFG) or b""), 10,
                      "long breaks saved")
        shot = s.screenshot("rhythm-long-on")
        track = shot.pixel(left + 384, top + 68 + 24 + 15)  # the switch's track, now on
        self.assertGreater(track[1], 150, f"the long-break switch {track}")
        rhythm.key("Escape")
        lw.wait_until(lambda: not s.find_windows(RHYTHM), 10, "Esc to hide it")
        # Ctrl+comma in the settings window opens it again.
        window.key("ctrl+comma")
        s.wait_window(RHYTHM, timeout=10)
        s.tray_click("Quit")
        self.assertEqual(program.wait_exit(20), 0)

    def test_arabic_and_scale_2(self):
        for lang, scale in (("ar", None), ("en", 2), ("ar", 2)):
            monitors = lw.MONITORS if scale is None else [(2560, 1600, 0, 0), (1280, 1024, 2560, 0)]
            with self.subTest(f"{lang} x{scale or 1}"), \
                    gh.NativeSession(f"gtk-rhythm-{lang}-{scale or 1}", scale=scale,
                                     monitors=monitors) as s:
                program, window = self.start(s, lang)
                window.key("ctrl+comma")
                titles = {"en": RHYTHM, "ar": "Lullwick — الإيقاع"}
                rhythm = s.wait_window(titles[lang], timeout=10)
                _, _, width, height = rhythm.geometry()
                factor = scale or 1
                self.assertEqual((width, height), (420 * factor, 576 * factor))
                s.screenshot(f"rhythm-{lang}-x{factor}")
                quit_item = [e for e in s.tray_menu() if not e["separator"]][-1]
                s.tray_click(quit_item["label"])
                self.assertEqual(program.wait_exit(20), 0)

    def test_without_a_tray_host_the_link_opens_it(self):
        s = gh.session_for(self, "gtk-rhythm-no-host", host=False)
        program, window = self.start(s)
        left, top, _, _ = window.geometry()
        s.screenshot("no-host-settings")
        window.click(396 - 40, 636 + 11)  # the link at the end of the byline's row
        s.wait_window(RHYTHM, timeout=10)
        s.screenshot("no-host-rhythm")
        program.stop()


if __name__ == "__main__":
    lw.run_tests(globals())
