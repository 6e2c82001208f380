"""A real PulseAudio for one test: started in the foreground with no configuration of its
own (-n), a null sink "out" (whose monitor is a source that must not count) and a null
source "mic", listening on the native socket of the runtime folder given, so that any
client with that XDG_RUNTIME_DIR finds it as it finds a desktop's sound server. parecord
stands for the other program recording.

    with SoundServer(runtime_dir, log_dir) as pulse:
        rec = pulse.record("mic")      # parecord on the null source
        ...
        pulse.stop_recording(rec)
"""

import os
import subprocess
import time
from pathlib import Path

import lwharness as lw


class SoundServer:
    def __init__(self, runtime_dir, log_dir, home=None):
        self.runtime = Path(runtime_dir)
        self.log_dir = Path(log_dir)
        self.home = Path(home) if home else self.runtime.parent / "pulse-home"
        self.proc = None
        self.recorders = []

    @property
    def socket(self):
        return self.runtime / "pulse" / "native"

    def env(self):
        env = dict(os.environ)
        env.update({"XDG_RUNTIME_DIR": str(self.runtime), "HOME": str(self.home),
                    "PULSE_SERVER": f"unix:{self.socket}"})
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        return env

    def __enter__(self):
        self.runtime.mkdir(parents=True, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        self.home.mkdir(parents=True, exist_ok=True)
        self.log_dir.mkdir(parents=True, exist_ok=True)
        log = open(self.log_dir / "pulseaudio.log", "ab")
        # module-native-protocol-unix with anonymous access: the clients share no cookie.
        self.proc = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
             "--log-target=stderr", "--disallow-module-loading=no",
             "--load=module-native-protocol-unix auth-anonymous=1",
             "--load=module-null-sink sink_name=out",
             "--load=module-null-source source_name=mic"],
            env=self.env(), stdout=log, stderr=log, start_new_session=True)
        log.close()
        lw.wait_until(lambda: self.socket.exists() and self.sources(), 20, "PulseAudio's socket")
        return self

    def __exit__(self, *exc):
        for r in self.recorders:
            lw._stop_process(r)
        self.recorders = []
        if self.proc:
            lw._stop_process(self.proc)
            self.proc = None

    def pactl(self, *args):
        return subprocess.run(["pactl"] + list(args), env=self.env(), capture_output=True,
                              timeout=10, check=False)

    def sources(self):
        r = self.pactl("list", "short", "sources")
        return r.stdout.decode().split("\n") if r.returncode == 0 and r.stdout else []

    def recording_streams(self):
        """The source outputs the server lists now (one line each)."""
        r = self.pactl("list", "short", "source-outputs")
        return [line for line in r.stdout.decode().split("\n") if line.strip()]

    def record(self, device="mic"):
        """parecord from a source, its samples thrown away; once its stream is up."""
        before = len(self.recording_streams())
        log = open(self.log_dir / "parecord.log", "ab")
        proc = subprocess.Popen(["parecord", f"--device={device}", "--raw", "/dev/null"],
                                env=self.env(), stdout=log, stderr=log, start_new_session=True)
        log.close()
        self.recorders.append(proc)
        lw.wait_until(lambda: len(self.recording_streams()) > before, 10, "parecord's stream")
        return proc

    def stop_recording(self, proc):
        lw._stop_process(proc)
        self.recorders.remove(proc)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and self.recording_streams():
            time.sleep(0.1)
