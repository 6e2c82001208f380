"""Holding a due break under Wine, in demo mode (a minute lasts a second): another
program's full-screen window holds it and the break follows once that window closes; a
microphone in use, as the capability access store records it, holds it until the record
says the use has stopped.
"""

import time
import unittest
from pathlib import Path

import lwharness as lw
import test_acceptance as acc

EXE = None
TITLE = "Lullwick"
BREAK = "Break time"
FULL_SCREEN = "Lullwick Probe Full Screen"
CFG = "Lullwick\\Lullwick.cfg"
MICROPHONE = (r"HKCU\Software\Microsoft\Windows\CurrentVersion\CapabilityAccessManager"
              r"\ConsentStore\microphone\NonPackaged\C:#Tools#call.exe")
# 30-second work periods, 5-second breaks, no heads-up: a hold ends with a 15 s grace.
HOLD_CFG = ("[Timer]\r\nWorkMinutes=30\r\nBreakMinutes=5\r\nWarnSeconds=0\r\n\r\n"
            "[Breaks]\r\nHoldWhenBusy=1\r\n")


def no_break_for(test, s, seconds, what):
    """Fails as soon as a break window shows within the next seconds."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        test.assertFalse(s.find_windows(BREAK), what)
        time.sleep(0.5)


class HoldTest(unittest.TestCase):
    def test_a_full_screen_window_holds_the_break_until_it_closes(self):
        s = lw.session_for(self, "app-hold-full-screen")
        s.write_local(CFG, HOLD_CFG)
        probe_exe = Path(EXE).parent / "LullwickProbe.exe"
        probe = s.start_program(probe_exe, [s.unix_to_windows(s.shots / "probe.txt"), "--fullscreen"])
        cover = s.wait_window(FULL_SCREEN)
        self.assertEqual(cover.geometry(), (0, 0, 1920, 1080))
        acc.EXE = EXE
        app = acc.App(self, s, ["--demo"])  # its window shows once it runs
        # The full-screen window in front again, as the user left it (a click activates it;
        # the X focus alone may not).
        cover.click(100, 100)
        cover.focus()
        s.screenshot("held")
        # The break falls due 30 s after the start; it must not come while the window is up.
        no_break_for(self, s, 40, "a break came over the full-screen window")
        self.assertTrue(app.program.running())

        cover.key("Escape")
        s.wait_window_gone(FULL_SCREEN)
        closed = time.monotonic()
        lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 40, "the break after the hold")
        waited = time.monotonic() - closed
        s.screenshot("break")
        # The grace is 15 s (a heads-up first): not at once, and not much later.
        self.assertGreater(waited, 8, "the break came without its grace")
        probe.stop()

    def test_a_microphone_in_use_holds_the_break(self):
        s = lw.session_for(self, "app-hold-microphone")
        s.write_local(CFG, HOLD_CFG)
        s.reg_set(MICROPHONE, "LastUsedTimeStart", "REG_QWORD", "133500000000000000")
        s.reg_set(MICROPHONE, "LastUsedTimeStop", "REG_QWORD", "0")
        acc.EXE = EXE
        app = acc.App(self, s, ["--demo"])
        acc.park(s)
        heading = app.shot("working").crop(24, 10, 372, 20)
        no_break_for(self, s, 45, "a break came during the call")
        # The card says the break is held (its heading has changed) and stands at 00:00.
        held = app.shot("held")
        self.assertNotEqual(held.crop(24, 10, 372, 20), heading)
        time.sleep(1.5)
        self.assertEqual(app.shot("held-later").clock(), held.clock(), "the clock moved")

        s.reg_set(MICROPHONE, "LastUsedTimeStop", "REG_QWORD", "133500000100000000")
        stopped = time.monotonic()
        lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 45, "the break after the call")
        self.assertGreater(time.monotonic() - stopped, 8, "the break came without its grace")
        s.screenshot("break")


if __name__ == "__main__":
    lw.run_tests(globals())
