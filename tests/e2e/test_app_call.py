"""A call under Wine, against a real PulseAudio started by the test, reached through Wine's
PulseAudio driver: LullwickCapture.exe captures from the null source while Lullwick.exe, in
demo mode with holding on, comes to a due break.

What Wine's audio stack shows is checked as the test finds it. Wine 8 captures through the
server (the stream is there, on the null source) and lists the capture endpoints, but its
session managers list no sessions at all (GetSessionEnumerator answers E_NOTIMPL), not even
to the capturing process: so under Wine the capture cannot hold the break. Lullwick then
counts the audio stack as failed, says so once in its log, and the break comes on time.
Should a Wine list other processes' sessions, the test expects the hold instead, and its end
releasing the break after the grace.
"""

import time
import unittest
from pathlib import Path

import lwharness as lw
from soundserver import SoundServer

EXE = None
BREAK = "Break time"
CFG = "Lullwick\\Lullwick.cfg"
WORK = 30  # seconds: the first Wine start in a fresh prefix can take a while
HOLD_CFG = (f"[Timer]\r\nWorkMinutes={WORK}\r\nBreakMinutes=5\r\nWarnSeconds=0\r\n\r\n"
            "[Breaks]\r\nHoldWhenBusy=1\r\n")


def sessions_of(report):
    """(pid, state) of each capture session a LullwickCapture report lists."""
    found = []
    for line in report.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0] == "session":
            found.append((int(parts[1]), int(parts[2])))
    return found


class WineCallTest(unittest.TestCase):
    def test_another_programs_capture_and_what_wine_shows_of_it(self):
        s = lw.session_for(self, "app-call-capture")
        pulse = SoundServer(s.shots / "pulse-runtime", s.shots)
        pulse.__enter__()
        self.addCleanup(pulse.__exit__, None, None, None)
        env = {"PULSE_SERVER": f"unix:{pulse.socket}"}
        capture_exe = Path(EXE).parent / "LullwickCapture.exe"

        own_report = s.shots / "capture-own.txt"
        recorder = s.start_program(capture_exe, ["record", "600", s.unix_to_windows(own_report)], env=env)
        lw.wait_until(lambda: own_report.is_file() and "endpoints" in own_report.read_text(), 120,
                      "LullwickCapture to capture")
        own = own_report.read_text()
        self.assertIn("recording", own, own)
        # Wine's driver reached the server: a recording stream is there, on the null source.
        lw.wait_until(pulse.recording_streams, 10, "Wine's capture stream at the sound server")
        lists = "hr 0x00000000" in own

        other_report = s.shots / "capture-other.txt"
        look = s.start_program(capture_exe, ["sessions", s.unix_to_windows(other_report)], env=env)
        look.wait_exit(60)
        other = other_report.read_text()
        print(f"\nWine's capture sessions, as the capturing process sees them:\n{own}"
              f"as another process sees them:\n{other}", flush=True)
        shown_to_others = lists and any(state == 1 for _, state in sessions_of(other))

        s.write_local(CFG, HOLD_CFG)
        program = s.start_program(EXE, ["--demo", "--minimized"], env=env)
        started = time.monotonic()
        if shown_to_others:
            deadline = started + WORK + 10
            while time.monotonic() < deadline:
                self.assertFalse(s.find_windows(BREAK), "a break came during the capture")
                time.sleep(0.5)
            recorder.stop()
            ended = time.monotonic()
            lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 60, "the break after the capture")
            self.assertGreater(time.monotonic() - ended, 8, "the break came without its grace")
        else:
            # What Wine cannot show cannot hold: the break comes on time.
            lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, WORK + 60, "the break on time")
            self.assertTrue(recorder.running(), "the capture ended early")
        s.screenshot("break")
        self.assertTrue(program.running())
        log = (s.shots / "Lullwick.log").read_text(errors="replace")
        told = log.count("a microphone in use is not seen")
        self.assertEqual(told, 0 if lists else 1, log)


if __name__ == "__main__":
    lw.run_tests(globals())
