"""Postponing under Wine, in demo mode (a minute of the timer lasts a second; the five
minutes of a postpone are real ones): the tray menu's Postpone moves the countdown on and
the break does not come when it was due; a second postpone is the last of the period.
"""

import time
import unittest

import lwharness as lw
import test_acceptance as acc

EXE = None
BREAK = "Break time"
CFG = "Lullwick\\Lullwick.cfg"


class PostponeTest(unittest.TestCase):
    def test_postpone_moves_the_countdown(self):
        s = lw.session_for(self, "app-postpone")
        s.write_local(CFG, "[Timer]\r\nWorkMinutes=40\r\nBreakMinutes=5\r\nWarnSeconds=0\r\n")
        acc.EXE = EXE
        app = acc.App(self, s, ["--demo"])
        acc.park(s)
        # The minutes of the clock ("00" of 00:3x; "05" once postponed), not its seconds.
        minutes = lambda shot: shot.crop(21, 30, 90, 70)
        before = minutes(app.shot("before"))
        rows = app.menu_command(acc.POSTPONE, "menu-postpone")
        moved = time.monotonic()
        app.wait_look("postponed", lambda sh: minutes(sh) != before, "the clock to read 05:xx")
        # The 40 s period would have ended meanwhile: no break.
        while time.monotonic() < moved + 45:
            self.assertFalse(s.find_windows(BREAK), "the break came at its old time")
            time.sleep(1)
        self.assertNotEqual(minutes(app.shot("still-postponed")), before)

        # A second postpone is allowed; after it the item is disabled for this period.
        rows = app.menu_command(acc.POSTPONE, "menu-postpone-again")
        self.assertTrue(rows[acc.POSTPONE][1])
        rows = app.open_menu("menu-no-more")
        self.assertFalse(rows[acc.POSTPONE][1], "a third postpone is offered")
        self.assertTrue(rows[acc.BREAK_NOW][1])
        app.close_menu()
        self.assertTrue(app.program.running())


if __name__ == "__main__":
    lw.run_tests(globals())
