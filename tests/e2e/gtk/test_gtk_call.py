"""A call on the native program, against a real PulseAudio started by the test (null sink
and null source, on the session's runtime folder, where the program finds it on its own),
in demo mode (a minute lasts a second): another program recording from the source holds a
due break and the tray hint names it; the end of the recording lets the break come after
its grace. Recording from a sink's monitor is not a call. With no sound server at all the
break comes on time and the program says once, on stderr, that it sees no microphone.
"""

import time
import unittest

import gtkharness as gh
import lwharness as lw
from soundserver import SoundServer

EXE = None
BREAK = "Break time"
CFG = "lullwick/Lullwick.cfg"
WORK = 10  # seconds
HOLD_CFG = (f"[Timer]\r\nWorkMinutes={WORK}\r\nBreakMinutes=5\r\nWarnSeconds=0\r\n\r\n"
            "[Breaks]\r\nHoldWhenBusy=1\r\n")
HELD_HINT = "Break held: parecord is using the microphone"


def start(s):
    s.write_config(CFG, HOLD_CFG)
    program = s.start_program(EXE, ["--demo", "--minimized"])
    started = time.monotonic()
    s.tray_item()
    return program, started


def no_break_until(test, s, deadline, what):
    while time.monotonic() < deadline:
        test.assertFalse(s.find_windows(BREAK), what)
        time.sleep(0.5)


def program_log(s):
    path = s.shots / "lullwick.log"
    return path.read_text(encoding="utf-8", errors="replace") if path.is_file() else ""


class CallTest(unittest.TestCase):
    def test_a_recording_holds_the_break_names_the_program_and_its_end_releases_it(self):
        s = gh.session_for(self, "gtk-call-recording")
        pulse = SoundServer(s.root / "runtime", s.shots, home=s.root / "home")
        pulse.__enter__()
        self.addCleanup(pulse.__exit__, None, None, None)
        program, started = start(s)
        recorder = pulse.record("mic")
        lw.wait_until(lambda: s.tray_property("Title") == HELD_HINT, WORK + 15,
                      "the hint to name the recording program")
        s.screenshot("held")
        no_break_until(self, s, started + WORK + 8, "a break came during the recording")
        self.assertEqual(s.tray_property("Title"), HELD_HINT)

        pulse.stop_recording(recorder)
        ended = time.monotonic()
        lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 40, "the break after the recording")
        waited = time.monotonic() - ended
        self.assertGreater(waited, 10, "the break came without its 15 s grace")
        self.assertTrue(program.running())
        # The sound server was there all along: nothing to report.
        self.assertNotIn("no sound server", program_log(s))

    def test_recording_from_a_monitor_is_no_call(self):
        s = gh.session_for(self, "gtk-call-monitor")
        pulse = SoundServer(s.root / "runtime", s.shots, home=s.root / "home")
        pulse.__enter__()
        self.addCleanup(pulse.__exit__, None, None, None)
        _, started = start(s)
        pulse.record("out.monitor")
        lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2,
                      started + WORK + 10 - time.monotonic(), "the break on time")

    def test_no_sound_server_is_nothing_going_on_and_said_once(self):
        s = gh.session_for(self, "gtk-call-no-server")
        program, started = start(s)
        lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2,
                      started + WORK + 10 - time.monotonic(), "the break on time")
        self.assertTrue(program.running())
        log = program_log(s)
        self.assertEqual(log.count("no sound server"), 1, log)


if __name__ == "__main__":
    lw.run_tests(globals())
