"""The native program's tray item end to end: the status-notifier item with the drawn icon
and the state as its title, the menu's captions and enabled states following the state
(Pause/Resume, a break), its commands (Pause, Take a break now, Show, Quit), closing into
the tray with its one-time notice, start with the system as an XDG autostart entry written
and removed by its switch, and Quit leaving the settings file and no process. The save on
closing also clears what interrupted saves left, but not the file of a save still running;
on a desktop without a tray host the window stays reachable.
"""

import fcntl
import time
import unittest

import gtkharness as gh
import lwharness as lw

EXE = None
TITLE = "Lullwick"
BREAK = "Break time"
AUTOSTART = "autostart/lullwick.desktop"


def captions(s):
    return [(e["label"], e["enabled"]) for e in s.tray_menu() if not e["separator"]]


class TrayTest(unittest.TestCase):
    def test_menu_commands_and_autostart(self):
        s = gh.session_for(self, "gtk-tray")
        program = s.start_program(EXE)
        window = s.wait_window(TITLE, timeout=30)
        s.tray_item()
        self.assertTrue(s.tray_property("Title").startswith("Lullwick: next break in "))
        icon = s.tray_property("IconThemePath") + "/" + s.tray_property("IconName") + ".png"
        with open(icon, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n", "the drawn icon as a PNG")
        lw.wait_until(lambda: captions(s) == [
            ("Show Lullwick", True), ("Rhythm settings…", True), ("Pause", True),
            ("Pause for 1 hour", True),
            ("Pause until tomorrow", True), ("Take a break now", True),
            ("Postpone 5 minutes", True), ("Restart work timer", True),
            ("Hold breaks during calls and full-screen apps", True),
            ("Count time away as a break", True), ("lullwick.example", True), ("Quit", True)],
            5, "the menu")

        s.tray_click("Pause")
        lw.wait_until(lambda: captions(s)[2] == ("Resume", True), 5, "Resume in the menu")
        self.assertEqual(s.tray_property("Title"), "Lullwick: paused")
        s.tray_click("Resume")
        lw.wait_until(lambda: captions(s)[2] == ("Pause", True), 5, "Pause again")

        with self.subTest("start with the system: the switch writes and removes the entry"):
            window.click(373, 422 + 15)
            entry = lw.wait_until(lambda: s.read_config(AUTOSTART), 5, "the autostart entry").decode()
            self.assertIn(f'\nExec="{EXE}" --minimized\n', entry)
            self.assertTrue(entry.startswith("[Desktop Entry]\n"))
            window.click(373, 422 + 15)
            lw.wait_until(lambda: s.read_config(AUTOSTART) is None, 5, "the entry to go")
            self.assertIsNone(s.read_config("lullwick/Lullwick.cfg"), "not kept in the settings file")

        s.tray_click("Take a break now")
        lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 10, "the break")
        lw.wait_until(lambda: captions(s)[2:6] == [
            ("Pause", False), ("Pause for 1 hour", False), ("Pause until tomorrow", False),
            ("Take a break now", False)], 5, "the pauses and Break now disabled during the break")
        self.assertEqual(s.tray_property("Title"), "Lullwick: on a break")
        s.tray_click("Quit")  # refused during a break
        time.sleep(0.5)
        self.assertTrue(program.running())

        s.tray_click("Restart work timer")  # does nothing during a break either
        self.assertEqual(len(s.find_windows(BREAK)), 2)
        program.stop()
        lw.wait_until(lambda: not s.processes(), 10, "the process to end")

    def test_close_to_tray_show_and_quit(self):
        s = gh.session_for(self, "gtk-tray-close")
        # What a killed save left beside the settings file, and the file of a save another
        # copy is still making (it holds the file's lock).
        folder = s.config_path("lullwick")
        folder.mkdir(parents=True)
        stale, running = folder / "Lullwick.cfg.0A1B2C3D.tmp", folder / "Lullwick.cfg.DEADBEEF.tmp"
        other = folder / "Other.cfg.0A1B2C3D.tmp"
        for f in (stale, running, other):
            f.write_bytes(b"partial")
        held = open(running, "rb")
        fcntl.flock(held, fcntl.LOCK_EX)
        self.addCleanup(held.close)
        program = s.start_program(EXE)
        window = s.wait_window(TITLE, timeout=30)
        s.tray_item()
        window.key("alt+F4")
        lw.wait_until(lambda: not s.find_windows(TITLE), 10, "the window to hide")
        note = lw.wait_until(lambda: s.desktop_events("notify"), 10, "the still-running notice")[-1]
        self.assertEqual((note["summary"], note["body"], note["timeout"]),
                         ("Lullwick", "Lullwick is still running in the tray.", 5000))
        self.assertIn(b"TrayTipShown=1\r\n", s.read_config("lullwick/Lullwick.cfg"))
        with self.subTest("the save removed only its own stale temporary file"):
            self.assertEqual(sorted(p.name for p in folder.iterdir()),
                             ["Lullwick.cfg", running.name, other.name])
        s.tray_click("Show Lullwick")
        s.wait_window(TITLE, timeout=10)
        s.tray_click("Quit")
        self.assertEqual(program.wait_exit(20), 0)
        lw.wait_until(lambda: not s.processes(), 10, "every lullwick process to end")
        self.assertTrue(s.read_config("lullwick/Lullwick.cfg").startswith(b"[Timer]\r\nWorkMinutes=40\r\n"))

    def test_without_a_tray_host_the_window_stays_on_the_task_bar(self):
        s = gh.session_for(self, "gtk-no-tray", host=False)
        program = s.start_program(EXE)
        window = s.wait_window(TITLE, timeout=30)
        for _ in range(2):
            window.key("alt+F4")
            time.sleep(1)
        self.assertTrue(s.find_windows(TITLE, visible_only=False), "the window is not hidden away")
        notes = s.desktop_events("notify")
        self.assertEqual([(n["summary"], n["body"]) for n in notes],
                         [("Lullwick", "This desktop has no tray: Lullwick stays on the taskbar.")],
                         "said once, and no still-running-in-the-tray notice")
        self.assertIsNone(s.read_config("lullwick/Lullwick.cfg"), "no tray tip recorded")
        self.assertTrue(program.running())


if __name__ == "__main__":
    lw.run_tests(globals())
