"""Lullwick.exe from the keyboard alone: Tab to the focus-time stepper, Up three times, Tab
to a switch and Space change the settings file as the mouse would; the focus ring shows
only after the keys; an accessibility client walks the window's own tree (names, roles,
values, states, the language group's choices) and hears each focus, value and state
change once; Esc hides the window as its close button does.
"""

import time
import unittest
from pathlib import Path

import lwharness as lw

EXE = None
TITLE = "Lullwick"
RING = lw.PALETTE["TealPale"]  # the focus ring's colour
# MSAA's numbers (oleacc.h, winuser.h).
ROLE_CLIENT, ROLE_GROUPING, ROLE_CHECK, ROLE_RADIO, ROLE_BUTTON, ROLE_SPIN = 10, 20, 44, 45, 43, 52
STATE_CHECKED = 0x10
EVENT_FOCUS, EVENT_STATE, EVENT_VALUE = 0x8005, 0x800A, 0x800E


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

            walk = Path(EXE).parent / "LullwickAccessibleWalk.exe"
            with self.subTest("an accessibility client reads the tree"):
                r = s.wine(walk, "Lullwick.Frame", check=False, timeout=60)
                out = r.stdout.decode("utf-8", "replace")
                (s.shots / "accessible-tree.txt").write_text(out, encoding="utf-8")
                self.assertEqual(r.returncode, 0, f"the walk ended with {r.returncode}: {out}")
                rows = [line.split("\t") for line in out.splitlines() if line.count("\t") == 4]
                self.assertEqual(rows[0][:3], ["0", str(ROLE_CLIENT), "Lullwick"])
                # Every element once, the labels beside the steppers not beside their names.
                names = [row[2] for row in rows]
                self.assertEqual(sorted(set(names)), sorted(names), "a name read twice")
                named = {row[2]: row for row in rows}
                self.assertEqual(named["Focus time"][1:4], [str(ROLE_SPIN), "Focus time", "55 min"])
                self.assertEqual(named["Break length"][1:4], [str(ROLE_SPIN), "Break length", "5 min"])
                skip = named["Allow skipping (press Esc twice)"]
                self.assertEqual(skip[1], str(ROLE_CHECK))
                self.assertTrue(int(skip[4], 16) & STATE_CHECKED, "the switch is on")
                self.assertEqual(named["Break now"][1], str(ROLE_BUTTON))
                # The language group, and below it its three choices, English chosen.
                group = rows.index(named["Language"])
                self.assertEqual(rows[group][:2], ["1", str(ROLE_GROUPING)])
                items = rows[group + 1:group + 4]
                self.assertEqual([(i[0], i[1], i[2]) for i in items],
                                 [("2", str(ROLE_RADIO), n) for n in ("English", "Shqip", "العربية")])
                self.assertTrue(int(items[0][4], 16) & STATE_CHECKED)
                self.assertFalse(int(items[1][4], 16) & STATE_CHECKED)

            with self.subTest("the client hears each change once"):
                watch = s.start_program(walk, ["Lullwick.Frame", "--events", "10"])
                log = s.shots / "LullwickAccessibleWalk.log"
                lw.wait_until(lambda: log.is_file() and b"ready" in log.read_bytes(), 30,
                              "the event watch to start")
                # From the switch back to the focus-time stepper, one step up, on to the switch
                # and off again.
                window.key("shift+Tab", "shift+Tab", "shift+Tab", "Up", "Tab", "Tab", "Tab", "space")
                lw.wait_until(lambda: "AllowSkip=0" in cfg_text(s), 10, "the switch off")
                watch.wait_exit(30)
                events = [line.split("\t")[1:] for line in log.read_text("utf-8", "replace").splitlines()
                          if line.startswith("event\t")]
                # Wine hands a watcher out of the process each event on its own, so two close
                # together may come in either order: what counts is that each comes, once.
                focus = sorted(e[2] for e in events if int(e[0], 16) == EVENT_FOCUS)
                self.assertEqual(focus, sorted(["Heads-up", "Break length", "Focus time", "Break length",
                                                "Heads-up", "Allow skipping (press Esc twice)"]), events)
                values = [e[3] for e in events if int(e[0], 16) == EVENT_VALUE]
                self.assertEqual(values, ["60 min"], events)
                states = [e[2] for e in events if int(e[0], 16) == EVENT_STATE]
                self.assertEqual(states, ["Allow skipping (press Esc twice)"], events)

            window.key("Escape")
            s.wait_window_gone(TITLE)
            self.assertTrue(program.running())
            program.stop()


if __name__ == "__main__":
    lw.run_tests(globals())
