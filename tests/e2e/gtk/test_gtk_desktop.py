"""The native program on a real desktop from Debian's packages: Xfce's window manager
(xfwm4) with its panel, whose status tray hosts the tray item, and its notification daemon;
Openbox as a second window manager where they differ. The tray menu as the panel shows it,
chosen with the keyboard; a middle click on the icon; the heads-up as the daemon shows,
replaces and expires it; the window centred on the work area with its frame, minimized by
the window manager and brought back by every route; a break that stays above the panel, above programs started during it and
above a menu that was open when it began, with the focus and the keyboard.
"""

import time
import unittest

import gtkharness as gh
import lwharness as lw

EXE = None
TITLE = "Lullwick"
BREAK = "Break time"
CFG = "lullwick/Lullwick.cfg"
LONG_BREAKS = "[Timer]\r\nWorkMinutes=60\r\nBreakMinutes=60\r\nWarnSeconds=0\r\nAllowSkip=1\r\n"


def shown(s, xid):
    return xid in s.find_windows(TITLE) and s.wm_state(xid) == "Normal"


def start_break(s):
    """A break taken from the tray; the break windows, primary first, once both are painted."""
    s.tray_click("Take a break now")
    lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 15, "two break windows")
    windows = [lw.Window(s, x, BREAK) for x in s.find_windows(BREAK)]
    windows.sort(key=lambda w: w.geometry()[0])
    lw.wait_until(lambda: s.screenshot("break").pixel(5, 5) != (0, 0, 0), 10, "the break painted",
                  interval=0.5)
    return windows


def covered(s, shot, left, top, width, height):
    """Whether the rectangle shows the break's backdrop (dark teal to navy), not a window."""
    for x, y in ((left + 5, top + 5), (left + width // 2, top + height // 2),
                 (left + width - 5, top + height - 5)):
        r, g, b = shot.pixel(x, y)
        if not (r < 40 and 15 < g < 100 and 30 < b < 100):
            return False
    return True


def skip_break(s):
    s.xdotool("key", "Escape")
    time.sleep(0.3)
    s.xdotool("key", "Escape")
    lw.wait_until(lambda: not s.find_windows(BREAK), 10, "the break to be skipped with Esc twice")


class DesktopTest(unittest.TestCase):
    def test_tray_menu_through_the_panel(self):
        s = gh.session_for(self, "gtk-desktop-tray", desktop="xfce")
        program = s.start_program(EXE, ["--minimized"])
        name, path = s.tray_item()
        (items,) = s._call("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                           "org.freedesktop.DBus.Properties", "Get",
                           gh.GLib.Variant("(ss)", ("org.kde.StatusNotifierWatcher",
                                                    "RegisteredStatusNotifierItems")), "(v)")
        self.assertTrue(any(i.startswith(name) for i in items), items)

        s.choose_in_panel_menu("Pause")
        lw.wait_until(lambda: s.tray_property("Title") == "Lullwick: paused", 10, "the pause")
        self.assertIn("Resume", [e["label"] for e in s.tray_menu()])
        s.choose_in_panel_menu("Show Lullwick")
        window = s.wait_window(TITLE, timeout=15)
        self.assertEqual(s.wm_state(window.xid), "Normal")
        self.assertTrue(program.running())

    def test_minimized_window_comes_back_by_every_route(self):
        routes = (
            ("Show Lullwick in the panel's menu", lambda s: s.choose_in_panel_menu("Show Lullwick")),
            ("a middle click on the icon", lambda s: s.click_at(*s.tray_icon_point(), button=2)),
            ("a second start", lambda s: self.assertEqual(s.start_program(EXE).wait_exit(20), 0)),
        )
        for desktop in ("xfce", "openbox"):
            with gh.NativeSession(f"gtk-desktop-restore-{desktop}", desktop=desktop) as s:
                program = s.start_program(EXE)
                window = s.wait_window(TITLE, timeout=30)
                s.tray_item()
                for what, route in routes:
                    with self.subTest(desktop=desktop, route=what):
                        s.xdotool("windowminimize", window.xid)  # as the frame's button does
                        lw.wait_until(lambda: not s.find_windows(TITLE), 10, "the window to go")
                        route(s)
                        lw.wait_until(lambda: shown(s, window.xid), 10, "the window back")
                        s.screenshot(f"back-{what[:12]}")
                self.assertTrue(program.running())

    def test_window_centred_on_the_work_area_with_its_frame(self):
        for desktop in ("xfce", "openbox"):
            with self.subTest(desktop), gh.NativeSession(f"gtk-desktop-centre-{desktop}",
                                                         desktop=desktop) as s:
                s.start_program(EXE)
                window = s.wait_window(TITLE, timeout=30)
                lw.wait_until(lambda: s.wm_state(window.xid) == "Normal", 10, "the window managed")
                time.sleep(1)
                left, top, width, height = window.geometry()
                fl, fr, ft, fb = s.frame_extents(window.xid)
                self.assertGreater(ft, 0, "the window manager framed the window")
                wl, wt, ww, wh = s.work_area()
                self.assertLess(wt, 100, "the panel's strut is in the work area")
                outer = (left - fl, top - ft, width + fl + fr, height + ft + fb)
                s.screenshot("centred")
                self.assertAlmostEqual(outer[0] - wl, wl + ww - (outer[0] + outer[2]), delta=1)
                self.assertAlmostEqual(outer[1] - wt, wt + wh - (outer[1] + outer[3]), delta=1)

    def test_heads_up_through_the_daemon(self):
        s = gh.session_for(self, "gtk-desktop-notices", desktop="xfce")
        # Fourteen-second periods with a twelve-second heads-up (8 s on the screen).
        s.write_config(CFG, "[Timer]\r\nWorkMinutes=14\r\nBreakMinutes=60\r\nWarnSeconds=12\r\n")
        s.start_program(EXE, ["--demo", "--minimized"])
        first = lw.wait_until(lambda: s.desktop_events("notify"), 20, "the first heads-up")[0]
        self.assertEqual((first["summary"], first["timeout"]), ("Break coming up", 8000))
        self.assertTrue(first["id"], "the daemon gave the notice an id")
        lw.wait_until(s.notice_windows, 10, "the daemon to show the notice")

        s.tray_click("Restart work timer")  # a new period: its heads-up takes the old one's place
        again = lw.wait_until(lambda: s.desktop_events("notify")[1:], 20, "the second heads-up")[0]
        self.assertEqual((again["replaces"], again["id"]), (first["id"], first["id"]))
        self.assertLessEqual(len(s.notice_windows()), 1, "the old notice was replaced, not added")
        shown_at = time.monotonic()
        closed = lw.wait_until(lambda: s.desktop_events("closed"), 15, "the notice to expire")
        self.assertEqual((closed[0]["id"], closed[0]["reason"]), (first["id"], 1), "expired")
        self.assertGreater(time.monotonic() - shown_at, 5, "it stayed its display time")
        lw.wait_until(lambda: not s.notice_windows(), 5, "the notice off the screen")

    def test_a_break_stays_above_everything(self):
        for desktop in ("xfce", "openbox"):
            with self.subTest(desktop), gh.NativeSession(f"gtk-desktop-above-{desktop}",
                                                         desktop=desktop) as s:
                s.write_config(CFG, LONG_BREAKS)
                program = s.start_program(EXE, ["--demo", "--minimized"])
                s.tray_item()
                panel = s.panel_window().geometry()
                primary, secondary = start_break(s)
                ours = {primary.xid, secondary.xid}
                if desktop == "openbox":  # Xfce's window manager leaves it out beside FULLSCREEN
                    for w in (primary, secondary):
                        self.assertLessEqual({"FULLSCREEN", "ABOVE"}, s.net_wm_state(w.xid))
                # Programs started during the break, one on each monitor: the first would
                # take the focus.
                s.start_program("/usr/bin/xterm", ["-geometry", "80x24+100+100"])
                s.start_program("/usr/bin/xterm", ["-geometry", "80x24+2000+100"])
                lw.wait_until(lambda: len(s.stacking()) >= 5, 15, "both terminals managed")
                time.sleep(2)
                shot = s.screenshot("terminals-started")
                for where, rect in (("the panel", panel), ("the first terminal", (100, 100, 400, 300)),
                                    ("the second terminal", (2000, 100, 400, 300))):
                    self.assertTrue(covered(s, shot, *rect), f"{where} shows over the break")
                self.assertIn(s.active_window(), ours, "the focus stays with the break")
                self.assertLessEqual(ours, set(s.stacking()[-3:]), s.stacking())
                skip_break(s)  # the keys reach the break window
                self.assertTrue(program.running())

    def test_under_xfwm4_the_break_stays_on_top_to_its_end(self):
        # Xfce's window manager drops ABOVE from a full-screen window whatever the order of
        # the requests, and keeps it in its top layer only while it has the focus: what keeps
        # the break on top is the program raising it back. Watched for a whole break: programs
        # started early, midway and late in it, one of them asking for the focus, the panel.
        s = gh.session_for(self, "gtk-desktop-above-to-the-end", desktop="xfce")
        s.write_config(CFG, "[Timer]\r\nWorkMinutes=60\r\nBreakMinutes=24\r\nWarnSeconds=0\r\n")
        s.start_program(EXE, ["--demo", "--minimized"])
        s.tray_item()
        panel = s.panel_window().geometry()
        started = time.monotonic()
        primary, secondary = start_break(s)
        ours = {primary.xid, secondary.xid}
        for w in (primary, secondary):
            self.assertIn("FULLSCREEN", s.net_wm_state(w.xid))
        terminals = ((3, (100, 100)), (10, (2000, 300)), (18, (700, 500)))
        places, samples = [], 0
        while s.find_windows(BREAK):
            at = time.monotonic() - started
            for when, (x, y) in terminals:
                if at >= when and (x, y) not in places:
                    places.append((x, y))
                    s.start_program("/usr/bin/xterm", ["-T", f"late-{x}", "-geometry", f"80x24+{x}+{y}"])
                    lw.wait_until(lambda: s.find_windows(f"late-{x}", visible_only=False), 15,
                                  "the terminal mapped")
                    if len(places) == 2:  # a program that asks for the focus
                        s.xdotool("windowactivate",
                                  s.find_windows(f"late-{x}", visible_only=False)[0], check=False)
                    time.sleep(2)  # the raise-back follows the window manager's change
            if at > 23:
                break
            shot = s.screenshot("during")
            if not s.find_windows(BREAK):
                break
            samples += 1
            for where, rect in [("the panel", panel)] + [(f"the terminal at {p}", p + (400, 300)) for p in places]:
                self.assertTrue(covered(s, shot, *rect), f"{where} shows over the break at {at:.0f} s")
            self.assertIn(s.active_window(), ours, f"the focus left the break at {at:.0f} s")
            time.sleep(0.5)
        self.assertEqual(len(places), 3, "all three programs started during the break")
        self.assertGreater(samples, 10)
        lw.wait_until(lambda: not s.find_windows(BREAK), 15, "the break to end by itself")

    def test_a_menu_open_when_the_break_starts_closes(self):
        s = gh.session_for(self, "gtk-desktop-menu", desktop="xfce")
        s.write_config(CFG, LONG_BREAKS)
        s.start_program(EXE, ["--demo", "--minimized"])
        s.tray_item()
        s.click_at(15, 15)  # the panel's applications menu
        lw.wait_until(s.open_menus, 10, "the applications menu")
        s.screenshot("menu-open")
        start_break(s)
        lw.wait_until(lambda: not s.open_menus(), 5, "the menu to close when the break began")
        shot = s.screenshot("menu-closed")
        self.assertTrue(covered(s, shot, 0, 0, 300, 400), "the menu's place shows the break")
        skip_break(s)


if __name__ == "__main__":
    lw.run_tests(globals())
