"""Break windows on the native program's straight X11 path: lullwick_paintcheck (built beside
lullwick) paints a break's frames on both monitors as the program does (the parts that
change, put from the back buffer straight onto the X window), then compares each window's
pixels read back from the X server with the same frame painted whole. The screens must match
pixel for pixel after many frames, with the ring having moved on screen and the frames
having gone the straight way.
"""

import unittest
from pathlib import Path

import gtkharness as gh
import lwharness as lw

EXE = None


class PaintCheckTest(unittest.TestCase):
    def check(self, name, scale):
        s = gh.session_for(self, name, scale=scale)
        probe = Path(EXE).parent / "lullwick_paintcheck"
        report_path = s.shots / "report.txt"
        report_path.unlink(missing_ok=True)
        program = s.start_program(probe, [report_path])
        code = program.wait_exit(60)
        r = lw.read_report(report_path)
        s.screenshot("after")
        self.assertEqual(r.get("done"), "1", r)
        # In a one-minute break the ring's end moves on every tick, so each window's frames
        # put a part or more a tick: two windows put at least one window's ticks' worth.
        self.assertGreaterEqual(int(r.get("parts_put", "0")), int(r.get("window1_ticks", "1")), r)
        for i, (w, h, _, _) in enumerate(lw.MONITORS, start=1):
            n = f"window{i}"
            with self.subTest(n):
                self.assertEqual(r.get(f"{n}_size"), f"{w}x{h}")
                self.assertEqual(r.get(f"{n}_mismatch"), "none")
                # Many frames in under four seconds, and the ring moved on screen.
                self.assertGreaterEqual(int(r.get(f"{n}_ticks", "0")), 16, r)
                self.assertGreater(int(r.get(f"{n}_changed", "0")), 1000, r)
        self.assertEqual(code, 0)

    def test_screens_after_frames_match_a_whole_repaint(self):
        self.check("gtk-paint-check", None)

    def test_at_scale_two(self):
        self.check("gtk-paint-check-2x", 2)


if __name__ == "__main__":
    lw.run_tests(globals())
