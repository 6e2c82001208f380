"""Lullwick.exe from the keyboard alone: Tab to the focus-time stepper, Up three times, Tab
to a switch and Space change the settings file as the mouse would; the focus ring shows
only after the keys; an accessibility client reads the window's own tree (names, values);
Esc hides the window as its close button does.
"""

import time
import unittest
from pathlib import Path

import lwharness as lw

EXE = None
TITLE = "Lullwick"
RING = lw.PALETTE["TealPale"]  # the focus ring's colour


def cfg_text(s):
    path = s.local_appdata() / "Lullwick" / "Lullwick.cfg"
    return path.read_bytes().decode("ascii") if path.is_file() else ""


class KeyboardTest(unittest.TestCase):
    def test_keyboard_journey(self):
        with lw.Session("app-keyboard") as s:
            program = s.start_program(EXE)
            window = s.wait_window(TITLE)
            time.sleep(1)
            left, top, _, _ = window.geometry()
            ring_at = (left + 24 + 186, top + 358)  # the top edge of the first switch's row
            window.click(200, 80)  # the status card: focus on the window, no control
            self.assertNotEqual(s.screenshot("before-keys").pixel(*ring_at), RING)

            window.key("Tab", "Up", "Up", "Up", "Tab", "Tab", "Tab", "space")
            text = lw.wait_until(lambda: "AllowSkip=1" in cfg_text(s) and cfg_text(s), 10,
                                 "the file after the keys")
            self.assertIn("WorkMinutes=55\r\n", text)
            self.assertIn("AllowSkip=1\r\n", text)
            time.sleep(0.5)
            self.assertEqual(s.screenshot("focus-ring").pixel(*ring_at), RING)

            with self.subTest("an accessibility client reads the tree"):
                walk = Path(EXE).parent / "LullwickAccessibleWalk.exe"
                r = s.wine(walk, "Lullwick.Frame", check=False, timeout=60)
                out = r.stdout.decode("utf-8", "replace")
                (s.shots / "accessible-tree.txt").write_text(out, encoding="utf-8")
                if r.returncode == 3:
                    self.skipTest("Wine's accessibility layer gave no object for the window")
                self.assertEqual(r.returncode, 0, out)
                rows = [line.split("\t") for line in out.splitlines() if line.count("\t") == 4]
                named = {row[2]: row for row in rows}
                self.assertEqual(rows[0][1], "10")  # ROLE_SYSTEM_CLIENT
                self.assertEqual(named["Focus time"][3], "55 min")
                self.assertEqual(named["Focus time"][1], "52")  # ROLE_SYSTEM_SPINBUTTON
                checked = int(named["Allow skipping (press Esc twice)"][4], 16)
                self.assertTrue(checked & 0x10, "STATE_SYSTEM_CHECKED")
                self.assertIn("English", named)

            window.key("Escape")
            s.wait_window_gone(TITLE)
            self.assertTrue(program.running())
            program.stop()


if __name__ == "__main__":
    lw.run_tests(globals())
