"""The Win32 backend end to end: LullwickProbe.exe on the two-monitor display.

Checks what the screenshots and the probe's report show: the monitors, a centred main
window with exactly the blitted pixels and anti-aliased text, keys (Alt+F4 consumed without
a close), a click on a windowless control, one topmost cover per monitor at its bounds, the
keyboard hook swallowing a Windows key while Esc reaches the window, and a clean exit.
"""

import argparse
import sys
import unittest

import lwharness as lw

EXE = None
MAIN = "Lullwick Probe"
BACKGROUND = lw.hex_rgb(0x0F172A)
PATTERN = {(0, 0): (255, 0, 0), (1, 0): (0, 255, 0), (0, 1): (0, 0, 255), (1, 1): (0x12, 0x34, 0x56)}
COVER_COLORS = (lw.hex_rgb(0x203040), lw.hex_rgb(0x405020))


class ProbeTest(unittest.TestCase):
    def setUp(self):
        self.session = lw.Session("probe")
        self.session.__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.report_path = self.session.shots / "report.txt"
        self.report_path.unlink(missing_ok=True)

    def report(self):
        return lw.read_report(self.report_path)

    def wait_report(self, what, predicate, timeout=15):
        return lw.wait_until(lambda: predicate(self.report()), timeout, what)

    def test_probe_session(self):
        s = self.session
        program = s.start_program(EXE, [s.unix_to_windows(self.report_path)])
        main = s.wait_window(MAIN)
        self.wait_report("the start report", lambda r: r.get("started") == "1")
        r = self.report()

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

        with self.subTest("right-to-left Arabic: ink on the right, none at the left edge"):
            ink = [(x, y) for y in range(top + 64, top + 112) for x in range(left + 16, left + 464)
                   if shot.pixel(x, y) != BACKGROUND]
            self.assertTrue(ink, "the Arabic label drew nothing")
            self.assertGreater(max(x for x, _ in ink), left + 300)
            self.assertGreater(min(x for x, _ in ink), left + 16 + 60)

        main.key("a", "Escape", "alt+F4")
        self.wait_report("the keys", lambda r: "115+alt" in r.get("main_keys", ""))
        with self.subTest("keys reach the window; a consumed Alt+F4 does not close it"):
            keys = self.report()["main_keys"].split()
            self.assertEqual(keys[:2], ["65", "27"])
            self.assertNotIn("closequery", self.report())
            self.assertTrue(main.exists())

        main.click(76, 230)
        main.move(300, 20)
        self.wait_report("the click", lambda r: r.get("clicks") == "1")
        self.assertEqual(self.report().get("box_mouse"), "enter leave")

        main.key("c")
        self.wait_report("the covers", lambda r: "cover1" in r and "hook_installed" in r)
        r = self.report()
        with self.subTest("one cover per monitor at its bounds"):
            self.assertEqual(r["cover0"], "0,0,1920,1080")
            self.assertEqual(r["cover1"], "1920,0,3200,1024")
            self.assertEqual(r["hook_installed"], "1")
        cover0 = s.wait_window("Lullwick Probe Cover 0")
        s.wait_window("Lullwick Probe Cover 1")
        shot = s.screenshot("covers")
        with self.subTest("covers fill their monitors, above the main window"):
            for x, y in ((0, 0), (1919, 1079), (960, 540), (left + 20, top + 20)):
                self.assertEqual(shot.pixel(x, y), COVER_COLORS[0], f"({x}, {y})")
            for x, y in ((1920, 0), (3199, 1023), (2560, 512)):
                self.assertEqual(shot.pixel(x, y), COVER_COLORS[1], f"({x}, {y})")

        cover0.key("super")
        self.wait_report("the hooked Windows key", lambda r: "5B:up:swallowed" in r.get("hook", ""))
        cover0.key("Escape")
        self.wait_report("the covers to close", lambda r: r.get("covers_closed") == "1")
        r = self.report()
        with self.subTest("the hook swallows the Windows key and passes Esc"):
            self.assertIn("5B:down:swallowed", r["hook"])
            self.assertIn("1B:down:passed", r["hook"])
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


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    args, rest = parser.parse_known_args()
    EXE = args.exe
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
