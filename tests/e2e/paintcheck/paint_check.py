"""Break windows on the Win32 paint path: LullwickPaintCheck.exe paints a break's frames on
both monitors as the program does (each frame's parts painted at the end of its wake-up
through the band buffer, WM_PAINT for what the system asks), then compares each
window's screen with the same frame painted whole onto a memory DC. The screens must match
pixel for pixel after many frames, with the ring having moved on screen.
"""

import unittest

import lwharness as lw

EXE = None


class PaintCheckTest(unittest.TestCase):
    def test_screens_after_frames_match_a_whole_repaint(self):
        s = lw.session_for(self, "paint-check")
        report_path = s.shots / "report.txt"
        report_path.unlink(missing_ok=True)
        program = s.start_program(EXE, [s.unix_to_windows(report_path)])
        code = program.wait_exit(90)
        r = lw.read_report(report_path)
        s.screenshot("after")
        self.assertEqual(r.get("done"), "1", r)
        for i, (w, h, _, _) in enumerate(lw.MONITORS, start=1):
            n = f"window{i}"
            with self.subTest(n):
                self.assertEqual(r.get(f"{n}_size"), f"{w}x{h}")
                self.assertEqual(r.get(f"{n}_mismatch"), "none")
                # Eight frames a second for about four seconds, and the ring moved on screen.
                self.assertGreaterEqual(int(r.get(f"{n}_ticks", "0")), 16)
                self.assertGreater(int(r.get(f"{n}_changed", "0")), 1000)
        self.assertEqual(code, 0)


if __name__ == "__main__":
    lw.run_tests(globals())
