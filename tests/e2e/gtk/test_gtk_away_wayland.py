"""Time away counted as a break on a Wayland session, in demo mode: Xwayland hears only the
input that goes to X programs, so there the native program asks GNOME's idle monitor on the
session bus instead. Here the X server keeps hearing the pointer while the stand-in idle
monitor says nobody has touched anything since the start: the break that would have come
does not, and when the idle monitor reports input again a full work period starts.
"""

import time
import unittest

import gtkharness as gh
import lwharness as lw
import test_gtk_away as away

EXE = None


class WaylandAwayTest(unittest.TestCase):
    def test_the_idle_monitor_tells_the_time_away(self):
        s = gh.session_for(self, "gtk-away-idle-monitor", idle_monitor=True)
        s.set_last_input()
        # As under Xwayland: an X display, and the session's Wayland display in the environment.
        program = away.start(s, EXE, ["--demo"], env={"WAYLAND_DISPLAY": "wayland-0"})
        window = s.wait_window(away.TITLE, timeout=30)
        shown = time.monotonic()
        moves = [0]

        def pointer_elsewhere():  # on the second monitor, away from the settings window
            moves[0] += 1
            s.xdotool("mousemove", 2500 + moves[0] % 2, 900)

        away.away_then_back(self, s, window, shown, s.set_last_input, pointer_elsewhere)
        self.assertTrue(program.running())


if __name__ == "__main__":
    lw.run_tests(globals())
