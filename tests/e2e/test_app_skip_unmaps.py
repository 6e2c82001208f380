"""Lullwick.exe, in demo mode: a break skipped with Esc twice takes both of its windows off
the screen at once, not seconds later while the next work period already runs. Once on the
suite's display (the window-state stand-in) and once under a real window manager (openbox),
which the stand-in must match.
"""

import re
import time
import unittest

import lwharness as lw

EXE = None
BREAK = "Break time"
# Generous for a machine loaded with other tests; a window left up by a blocking call or a
# wait on the display lasts seconds.
BOUND = 1.5


def viewable(s, xid):
    """Whether X shows the window (a destroyed window is not)."""
    r = lw._run(["xwininfo", "-id", xid], env=s.env(), timeout=10, check=False)
    return r.returncode == 0 and re.search(rb"Map State:\s+IsViewable", r.stdout) is not None


class SkipUnmapsTest(unittest.TestCase):
    def test_skipped_break_leaves_both_monitors_at_once(self):
        for wm in (None, "openbox"):
            with self.subTest(wm=wm or "stand-in"):
                self.skip_and_measure(wm)

    def skip_and_measure(self, wm):
        with lw.Session("app-skip-unmaps" + (f"-{wm}" if wm else ""), wm=wm) as s:
            # Five-second work periods and a long break, so that only the skip ends it.
            s.write_local("Lullwick\\Lullwick.cfg",
                          "[Timer]\r\nWorkMinutes=5\r\nBreakMinutes=60\r\nAllowSkip=1\r\n")
            program = s.start_program(EXE, ["--demo"])
            s.wait_window("Lullwick")
            def both():
                found = s.find_windows(BREAK)
                return found if len(found) == 2 else None
            shown = lw.wait_until(both, 30, "two break windows")
            windows = [lw.Window(s, x, BREAK) for x in shown]
            s.screenshot("break")
            target = next((w for w in windows if w.has_focus()), windows[-1])
            target.focus()
            s.xdotool("key", "Escape")
            time.sleep(0.1)
            s.xdotool("key", "Escape")
            sent = time.monotonic()
            lw.wait_until(lambda: not any(viewable(s, x) for x in shown), 10,
                          "the skipped break's windows to go", interval=0.02)
            took = time.monotonic() - sent
            s.screenshot("skipped")
            self.assertLess(took, BOUND, f"the break windows stayed {took:.2f} s after the skip")
            self.assertTrue(program.running())


if __name__ == "__main__":
    lw.run_tests(globals())
