"""Runs the native program by hand on the end-to-end harness's desktop (two monitors, a
session bus, a stand-in tray host and notification server) and says where it is, so that
it can be looked at or screenshotted; everything stops when the program ends.

    rundisplay.py EXE [ARGS...]        (what scripts/run does without a display)
"""

import signal
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import gtkharness as gh  # noqa: E402


def main():
    exe, args = sys.argv[1], sys.argv[2:]
    # Ended from outside (kill, a closed terminal): the session still stops what it started.
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda number, frame: sys.exit(128 + number))
    with gh.NativeSession("run") as s:
        print(f"run: started a virtual display at DISPLAY={s.display.display} (two monitors), "
              f"DBUS_SESSION_BUS_ADDRESS={s.bus_address}, settings below {s.root / 'config'}",
              file=sys.stderr, flush=True)
        program = s.start_program(exe, args)
        try:
            code = program.proc.wait()
        except KeyboardInterrupt:
            code = 130
    sys.exit(code)


if __name__ == "__main__":
    main()
