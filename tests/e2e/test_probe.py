"""The Win32 backend end to end: LullwickProbe.exe on the two-monitor display.

Checks what the screenshots and the probe's report show: the monitors, a centred main
window with exactly the blitted pixels and anti-aliased text, keys (Alt+F4 consumed without
a close), a click on a windowless control, one topmost cover per monitor at its bounds, the
keyboard filter swallowing a Windows key while Esc reaches the window, and a clean exit.
"""

import unittest

import lwharness as lw

EXE = None
MAIN = "Lullwick Probe"
BACKGROUND = lw.hex_rgb(0x0F172A)
PATTERN = {(0, 0): (255, 0, 0), (1, 0): (0, 255, 0), (0, 1): (0, 0, 255), (1, 1): (0x12, 0x34, 0x56)}
COVER_COLORS = (lw.hex_rgb(0x203040), lw.hex_rgb(0x405020))


class ProbeTest(unittest.TestCase):
    PPI = None

    def setUp(self):
        self.session = lw.Session("probe" if self.PPI is None else f"probe-{self.PPI}ppi", ppi=self.PPI)
        self.session.__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.report_path = self.session.shots / "report.txt"
        self.report_path.unlink(missing_ok=True)

    def report(self):
        return lw.read_report(self.report_path)

    def wait_report(self, what, predicate, timeout=15):
        return lw.wait_until(lambda: predicate(self.report()), timeout, what)

    # Leftovers in the probe's file folder before it runs: the probe's writes remove their
    # own stale temporary files (and the old GetTempFileName ones), never anyone else's.
    STALE = ["data.bin.0000ABCD.tmp", "lw1F.tmp", "LW2A3B.TMP"]
    FOREIGN = ["data.bin.tmp", "lw12345.tmp", "notes.tmp", "other.bin.0000ABCD.tmp"]

    def test_probe_session(self):
        s = self.session
        data = s.local_appdata() / "LullwickProbe" / "a" / "b"
        data.mkdir(parents=True, exist_ok=True)
        for name in self.STALE + self.FOREIGN:
            (data / name).write_bytes(b"left behind")
        program = s.start_program(EXE, [s.unix_to_windows(self.report_path), "two words"],
                                  env={"LULLWICK_PROBE_ENV": "h\u00e9llo w\u00f6rld"})
        main = s.wait_window(MAIN)
        self.wait_report("the start report", lambda r: r.get("started") == "1")
        r = self.report()

        with self.subTest("services"):
            self.assertTrue(r["exe"].endswith("\\LullwickProbe.exe"), r["exe"])
            self.assertTrue(r["localappdata"].endswith("\\AppData\\Local"), r["localappdata"])
            self.assertEqual(r["env_probe"], "h\u00e9llo w\u00f6rld")
            self.assertEqual(r["env_missing"], "empty")
            self.assertEqual(r["args"], "2 two words")
            self.assertEqual(r["file_roundtrip"], "1")
            self.assertEqual(r["file_missing"], "none")
            self.assertEqual(r["file_folder_read"], "EFileError")  # exists, cannot be read
            self.assertTrue(r["file_bad_folder"].startswith("EFileError "), r["file_bad_folder"])
            self.assertEqual(sorted(p.name for p in data.iterdir()),
                             sorted(["data.bin"] + self.FOREIGN),
                             "a temporary file was left behind, or someone else's removed")
            self.assertEqual(r["reg_open_missing"], "0")
            self.assertEqual(r["reg"], "created read deleted gone deleted-again")
            self.assertIsNone(s.reg_query(r"HKCU\Software\LullwickProbe", "Name"))
            self.assertEqual(r["open_url_rejects"], "1")
            self.assertEqual(r["now_plausible"], "1")

        with self.subTest("monitors in the system's order"):
            self.assertEqual(r["monitors"], "2")
            self.assertTrue(r["monitor0"].startswith("0,0,1920,1080 "), r["monitor0"])
            self.assertTrue(r["monitor0"].endswith("primary=1"), r["monitor0"])
            self.assertTrue(r["monitor1"].startswith("1920,0,3200,1024 "), r["monitor1"])
            self.assertTrue(r["monitor1"].endswith("primary=0"), r["monitor1"])
            self.assertEqual(r["ppi"], "96")

        left, top, width, height = main.geometry()
        with self.subTest("client size and centring on the primary work area"):
            self.assertEqual((width, height), (480, 300))
            outer = [int(v) for v in r["main_bounds"].split(",")]
            ow, oh = outer[2] - outer[0], outer[3] - outer[1]
            self.assertEqual(outer[:2], [(1920 - ow) // 2, (1080 - oh) // 2], r["main_bounds"])

        shot = s.screenshot("main-window")
        with self.subTest("blitted pixels exactly"):
            for (qx, qy), color in PATTERN.items():
                for dx, dy in ((0, 0), (15, 0), (0, 15), (15, 15), (7, 9)):
                    x, y = left + 16 + qx * 16 + dx, top + 16 + qy * 16 + dy
                    self.assertEqual(shot.pixel(x, y), color, f"quadrant {qx},{qy} at +{dx},{dy}")
            self.assertEqual(shot.pixel(left + 15, top + 15), BACKGROUND)
            self.assertEqual(shot.pixel(left + 48, top + 48), BACKGROUND)

        with self.subTest("anti-aliased text"):
            latin = set(shot.region(left + 16, top + 120, 300, 40))
            text_color = lw.hex_rgb(0xE2E8F0)
            self.assertIn(text_color, latin)
            between = [c for c in latin if c not in (BACKGROUND, text_color)]
            self.assertGreater(len(between), 5, "edge pixels between text and background")

        with self.subTest("shaped Arabic, right-aligned by the width it is measured at"):
            ink = [x - left for y in range(top + 64, top + 112) for x in range(left + 16, left + 480)
                   if shot.pixel(x, y) != BACKGROUND]
            self.assertTrue(ink, "the Arabic label drew nothing")
            measured = int(r["arabic_width"])
            drawn = max(ink) - min(ink) + 1
            # Joined letters are far narrower than their isolated forms: the measurement
            # must be of the shaped text, within the glyphs' side bearings.
            self.assertLessEqual(abs(measured - drawn), 8, f"measured {measured}, drawn {drawn}")
            self.assertGreaterEqual(max(ink), 464 - 8, "not flush with the right edge")
            self.assertLess(max(ink), 464)
        with self.subTest("Latin text measured as drawn"):
            ink = [x - left for y in range(top + 120, top + 160) for x in range(left + 16, left + 480)
                   if shot.pixel(x, y) != BACKGROUND]
            self.assertLessEqual(abs(int(r["latin_width"]) - (max(ink) - min(ink) + 1)), 8)

        main.key("a", "Escape", "alt+F4")
        self.wait_report("the keys", lambda r: "115+alt" in r.get("main_keys", ""))
        with self.subTest("keys reach the window; a consumed Alt+F4 does not close it"):
            keys = self.report()["main_keys"].split()
            self.assertEqual(keys[:2], ["65", "27"])
            self.assertNotIn("closequery", self.report())
            self.assertTrue(main.exists())

        before = s.visible_windows()
        main.click(76, 230)
        self.wait_report("the click", lambda r: r.get("clicks") == "1")
        main.move(80, 234)  # a press hides tooltips; a move arms it again
        with self.subTest("the control's hint shows as a tooltip while the pointer rests"):
            def tooltip():
                for xid in s.visible_windows() - before:
                    tx, ty, _, _ = lw.Window(s, xid, "").geometry()
                    if abs(tx - (left + 76)) < 200 and abs(ty - (top + 230)) < 200:
                        return xid
                return None
            lw.wait_until(tooltip, 10, "a tooltip beside the pointer")
            s.screenshot("tooltip")
        main.move(300, 20)
        self.assertEqual(self.report().get("box_mouse"), "enter leave")

        tray = s.wait_window("Wine System Tray")  # Wine's stand-in notification area
        tray.click(8, 10)
        self.wait_report("the tray click", lambda r: r.get("tray") == "click")
        before = s.visible_windows()
        tray.click(8, 10, button=3)
        menu = lw.wait_until(lambda: list(s.visible_windows() - before), 10, "the tray menu")[0]
        s.screenshot("tray-menu")
        menu_window = lw.Window(s, menu, "")
        mx, my, mw, mh = menu_window.geometry()
        s.click_at(mx + 30, my + 10)
        self.wait_report("the menu item", lambda r: "menu" in r)
        self.assertEqual(self.report()["menu"], "item")

        main.click(300, 20)  # the menu took the foreground: activate the window again
        main.key("c")
        self.wait_report("the covers", lambda r: "cover1" in r and "hook_installed" in r)
        r = self.report()
        with self.subTest("one cover per monitor at its bounds"):
            self.assertEqual(r["cover0"], "0,0,1920,1080")
            self.assertEqual(r["cover1"], "1920,0,3200,1024")
            self.assertEqual(r["hook_installed"], "1")
        cover0 = s.wait_window("Lullwick Probe Cover 0")
        s.wait_window("Lullwick Probe Cover 1")
        # A window that exists has not necessarily painted yet (a loaded machine): the check
        # below starts once both covers show some of their colour.
        def covers_shown():
            img = s.screenshot("covers")
            return img if (img.pixel(960, 540) == COVER_COLORS[0] and
                           img.pixel(2560, 512) == COVER_COLORS[1]) else None
        shot = lw.wait_until(covers_shown, 15, "both covers to paint", interval=0.5)
        with self.subTest("covers fill their monitors, above the main window"):
            for x, y in ((0, 0), (1919, 1079), (960, 540), (left + 20, top + 20)):
                self.assertEqual(shot.pixel(x, y), COVER_COLORS[0], f"({x}, {y})")
            for x, y in ((1920, 0), (3199, 1023), (2560, 512)):
                self.assertEqual(shot.pixel(x, y), COVER_COLORS[1], f"({x}, {y})")

        cover0.key("super")
        # The filter hears the press and the release alike, and swallows both.
        self.wait_report("the filtered Windows key",
                         lambda r: r.get("hook", "").split().count("5B:swallowed") >= 2)
        cover0.key("Escape")
        self.wait_report("the covers to close", lambda r: r.get("covers_closed") == "1")
        r = self.report()
        with self.subTest("the filter swallows the Windows key and passes Esc"):
            self.assertIn("1B:passed", r["hook"].split())
            self.assertEqual(r["cover_keys"].split(), ["27"], "the Windows key reached the window")
        s.wait_window_gone("Lullwick Probe Cover 0")
        s.screenshot("covers-closed")

        main.click(300, 20)  # Wine does not activate a window the X focus fell back to
        main.key("q")
        self.assertEqual(program.wait_exit(20), 0)
        r = self.report()
        self.assertEqual(r.get("closequery"), "1")
        self.assertEqual(r.get("exited"), "1")
        self.assertGreaterEqual(int(r.get("ticks", "0")), 5, "the timer ticked")


class PixelDensityTest(ProbeTest):
    """The density set for a run through the prefix is what the screen reports."""
    PPI = 144

    # Leftovers in the probe's file folder before it runs: the probe's writes remove their
    # own stale temporary files (and the old GetTempFileName ones), never anyone else's.
    STALE = ["data.bin.0000ABCD.tmp", "lw1F.tmp", "LW2A3B.TMP"]
    FOREIGN = ["data.bin.tmp", "lw12345.tmp", "notes.tmp", "other.bin.0000ABCD.tmp"]

    def test_probe_session(self):
        s = self.session
        data = s.local_appdata() / "LullwickProbe" / "a" / "b"
        data.mkdir(parents=True, exist_ok=True)
        for name in self.STALE + self.FOREIGN:
            (data / name).write_bytes(b"left behind")
        program = s.start_program(EXE, [s.unix_to_windows(self.report_path)])
        main = s.wait_window(MAIN)
        self.wait_report("the start report", lambda r: r.get("started") == "1")
        self.assertEqual(self.report()["ppi"], "144")
        s.screenshot("main-window-144ppi")
        main.click(300, 20)
        main.key("q")
        self.assertEqual(program.wait_exit(20), 0)


if __name__ == "__main__":
    lw.run_tests(globals())
