"""Lullwick.exe's settings end to end: no file until the first change, the file's content
and CRLF line ends after a change, a user's own lines kept, and the start-with-system
value under the Run key appearing and disappearing with its toggle, holding the quoted
path of the running executable.
"""

import time
import unittest

import lwharness as lw

EXE = None
TITLE = "Lullwick"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"


def cfg_bytes(s):
    path = s.local_appdata() / "Lullwick" / "Lullwick.cfg"
    return path.read_bytes() if path.is_file() else None


def toggle_centre(row_y):
    return 373, row_y + 15  # the switch at the right end of its 372 x 30 row


class SettingsTest(unittest.TestCase):
    def test_file_and_autostart(self):
        with lw.Session("app-settings") as s:
            program = s.start_program(EXE)
            window = s.wait_window(TITLE)
            time.sleep(1)
            self.assertIsNone(cfg_bytes(s))

            with self.subTest("the Run value follows its toggle"):
                window.click(*toggle_centre(422))
                value = lw.wait_until(lambda: s.reg_query(RUN_KEY, "Lullwick"), 10,
                                      "the Run value")
                exe = s.unix_to_windows(EXE)
                self.assertEqual(value.lower(), f'"{exe}" --minimized'.lower())
                s.screenshot("autostart-on")
                window.click(*toggle_centre(422))
                lw.wait_until(lambda: s.reg_query(RUN_KEY, "Lullwick") is None, 10,
                              "the Run value to go")
                self.assertIsNone(cfg_bytes(s), "the option is not kept in the file")

            window.click(*toggle_centre(390))  # sound off
            data = lw.wait_until(lambda: cfg_bytes(s), 10, "the file at the first change")
            self.assertEqual(data.decode("ascii"),
                             "[Timer]\r\nWorkMinutes=40\r\nBreakMinutes=5\r\nWarnSeconds=60\r\n"
                             "AllowSkip=0\r\nSound=0\r\n\r\n[Window]\r\nMinimizeToTray=1\r\n"
                             "TrayTipShown=0\r\nLanguage=en\r\n")
            window.click(210, 614)
            self.assertEqual(program.wait_exit(20), 0)

    def test_a_users_file_is_kept_and_the_entry_rewritten(self):
        with lw.Session("app-settings-kept") as s:
            s.write_local("Lullwick\\Lullwick.cfg",
                          "[Extra]\r\nNote=keep me\r\n\r\n[timer]\r\nworkminutes=25\r\n")
            s.reg_set(RUN_KEY, "Lullwick", "REG_SZ", r"C:\Old\Lullwick.exe")
            program = s.start_program(EXE)
            window = s.wait_window(TITLE)
            exe = s.unix_to_windows(EXE)
            lw.wait_until(lambda: (s.reg_query(RUN_KEY, "Lullwick") or "").lower()
                          == f'"{exe}" --minimized'.lower(), 15, "the entry rewritten at start")
            shot = s.screenshot("kept")
            left, top, _, _ = window.geometry()
            # The autostart switch shows on: its track in the accent colour.
            track = shot.pixel(left + 384, top + 437)
            self.assertGreater(track[1], 150, f"autostart switch {track}")
            window.click(210, 614)
            self.assertEqual(program.wait_exit(20), 0)
            text = cfg_bytes(s).decode("ascii")
            self.assertTrue(text.startswith("[Extra]\r\nNote=keep me\r\n\r\n[timer]\r\n"
                                            "workminutes=25\r\nBreakMinutes=5\r\n"), text)

    def test_a_notepad_unicode_file_stays_unicode(self):
        with lw.Session("app-settings-utf16") as s:
            folder = s.local_appdata() / "Lullwick"
            folder.mkdir(parents=True, exist_ok=True)
            (folder / "Lullwick.cfg").write_bytes(
                "[Timer]\r\nWorkMinutes=25\r\nSound=0\r\n; \u00e9t\u00e9\r\n".encode("utf-16"))
            program = s.start_program(EXE)
            window = s.wait_window(TITLE)
            time.sleep(1)
            window.click(*toggle_centre(390))  # sound on
            lw.wait_until(lambda: "Sound=1".encode("utf-16-le") in (cfg_bytes(s) or b""), 10,
                          "the file after the change")
            data = cfg_bytes(s)
            self.assertEqual(data[:2], b"\xff\xfe")
            self.assertEqual(data[2:].decode("utf-16-le"),
                             "[Timer]\r\nWorkMinutes=25\r\nSound=1\r\n; \u00e9t\u00e9\r\n"
                             "BreakMinutes=5\r\nWarnSeconds=60\r\nAllowSkip=0\r\n\r\n[Window]\r\n"
                             "MinimizeToTray=1\r\nTrayTipShown=0\r\nLanguage=en\r\n")
            window.click(210, 614)
            self.assertEqual(program.wait_exit(20), 0)


if __name__ == "__main__":
    lw.run_tests(globals())
