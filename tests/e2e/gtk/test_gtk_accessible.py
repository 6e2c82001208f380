"""The native windows as a screen reader reads them, over the real accessibility bus
(at-spi-bus-launcher and the registry from Debian's at-spi2-core, read with pyatspi):
every control of the settings window an object with its name, role, value, states, action
and extents, in English and in Arabic (mirrored); focus, value, state and the status card's
text heard once each after Tab, Up and Space; the break window named with its title and
the time left, reached through the "Break now" button's action; and what Orca itself
says for the same keys (its own record of its speech, through speech-dispatcher's dummy
voice), in both languages.
"""

import contextlib
import fcntl
import json
import re
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from gi.repository import GLib

import gtkharness as gh
import lwharness as lw

EXE = None
TITLE = "Lullwick"
CFG = "lullwick/Lullwick.cfg"
WALK = Path(__file__).resolve().parent / "atspiwalk.py"
PYTHON = "/usr/bin/python3"  # Debian's, with pyatspi
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class AccessibleSession(gh.NativeSession):
    """A native session whose programs talk to an accessibility bus of its own."""

    def start(self):
        super().start()
        self._spawn([BUS_LAUNCHER, "--launch-immediately"], "at-spi-bus")

        def registered():
            reply = self.bus().call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), GLib.VariantType("(b)"),
                0, 5000, None)
            return reply.unpack()[0]
        lw.wait_until(registered, 20, "the accessibility bus")

    def env(self, extra=None):
        env = super().env()
        # The harness keeps GTK off the accessibility bus for every other test.
        env.update({"NO_AT_BRIDGE": "0", "GTK_A11Y": "atspi"})
        if extra:
            env.update(extra)
        return env

    def atspi(self, *args, timeout=60):
        return subprocess.run([PYTHON, str(WALK)] + [str(a) for a in args], env=self.env(),
                              capture_output=True, timeout=timeout)

    def walk(self, label):
        r = self.atspi("tree", "lullwick")
        (self.shots / f"{label}.jsonl").write_bytes(r.stdout)
        if r.returncode != 0:
            raise lw.HarnessError(f"the walk ended with {r.returncode}: {r.stderr.decode()[-800:]}")
        return [json.loads(line) for line in r.stdout.decode().splitlines()]

    def listen(self, label):
        """Starts hearing the program's events; call it before the program starts, which then
        knows of the listener from its first moment (a listener that comes later is told to
        the program asynchronously, and what it does meanwhile goes unheard)."""
        return Listener(self, self.shots / f"{label}.jsonl")


class Listener:
    """The accessibility events the program raises, as a screen reader hears them."""

    def __init__(self, s, path):
        self.path = path
        log = open(path, "wb")
        self.proc = subprocess.Popen([PYTHON, str(WALK), "events", "lullwick"], env=s.env(),
                                     stdin=subprocess.PIPE, stdout=log, stderr=subprocess.DEVNULL)
        log.close()
        s.programs.append(self)  # stopped with the session
        lw.wait_until(lambda: path.read_bytes().startswith(b"ready\n"), 30, "the event watch")

    def events(self, since):
        lines = self.path.read_text("utf-8").splitlines()[1:]
        if lines and not self.path.read_text("utf-8").endswith("\n"):
            lines = lines[:-1]  # a line still being written
        return [e for e in map(json.loads, lines) if e["t"] >= since]

    def heard(self, since, until, what, settle=2.0):
        """The events since a time.monotonic() moment, once until(events) holds and nothing
        more has come for settle seconds (so that a second, unwanted event is heard too)."""
        lw.wait_until(lambda: until(self.events(since)), 30, what, interval=0.2)
        counts = []

        def settled():
            counts.append(len(self.events(since)))
            return len(counts) > settle / 0.25 and len(set(counts[-int(settle / 0.25):])) == 1
        lw.wait_until(settled, 30, "the events to settle", interval=0.25)
        return self.events(since)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                lw._stop_process(self.proc)


# Orca started with --replace ends every other Orca of the same user on the machine (with
# SIGKILL), and one started without it refuses to run beside another: the e2e runs on one
# machine take turns with this lock.
ORCA_LOCK = Path(tempfile.gettempdir()) / "lullwick-e2e-orca.lock"


class OrcaEndedEarly(Exception):
    """Orca ended before it was asked to: another Orca of this user replaced it."""


@contextlib.contextmanager
def orca_turn():
    with open(ORCA_LOCK, "w") as lock:
        def taken():
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return True
            except BlockingIOError:
                return False
        lw.wait_until(taken, 900, "another test run's screen reader to end", interval=0.5)
        yield


def orca_says(s, window, keys):
    """What Orca speaks while the window gets keys, one utterance per item."""
    voices = s.root / "config" / "speech-dispatcher"
    voices.mkdir(parents=True, exist_ok=True)
    (voices / "speechd.conf").write_text('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n')
    record = s.shots / "orca-debug.txt"
    with orca_turn():
        log = open(s.shots / "orca.log", "wb")
        orca = subprocess.Popen(["orca", "--replace", f"--debug-file={record}"], env=s.env(), stdout=log,
                                stderr=subprocess.STDOUT, start_new_session=True)
        log.close()
        ended_early = None
        try:
            # Orca is listening once it is on the bus itself; it writes its record as it ends.
            lw.wait_until(lambda: s.atspi("tree", "orca").returncode == 0, 60, "Orca on the bus")
            time.sleep(2)
            window.click(200, 80)  # the status card: the window active, no control focused
            time.sleep(1.5)
            for k in keys:
                s.xdotool("key", k)
                time.sleep(1.0)  # Orca reads each change before the next key
            # On a loaded machine Orca may still be working through the events: until its
            # record has stopped growing for a while.
            sizes = []

            def settled():
                sizes.append(record.stat().st_size if record.is_file() else 0)
                return len(sizes) > 6 and len(set(sizes[-6:])) == 1
            lw.wait_until(settled, 90, "Orca to finish reading", interval=0.5)
        finally:
            ended_early = orca.poll()
            subprocess.run(["orca", "--quit"], env=s.env(), timeout=30, check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                orca.wait(timeout=30)  # it writes out the rest of its record as it ends
            except subprocess.TimeoutExpired:
                lw._stop_process(orca)
    if ended_early is not None:
        raise OrcaEndedEarly(f"Orca ended by itself with {ended_early} before it was asked to")
    text = record.read_text("utf-8", "replace") if record.is_file() else ""
    return re.findall(r"SPEECH OUTPUT: '(.*?)' ?\{", text)


def named(rows, name):
    found = [r for r in rows if r["name"] == name and r["role"] != "frame"]
    if not found:
        raise AssertionError(f"no object named {name!r}")
    return found[0]


def focus_gains(events):
    return [e["name"] for e in events if e["type"] == "object:state-changed:focused" and e["detail1"]]


class AccessibleTest(unittest.TestCase):
    def start(self, name, language=None, listen=False):
        s = AccessibleSession(name)
        s.__enter__()
        self.addCleanup(s.__exit__, None, None, None)
        if language:
            s.write_config(CFG, f"[Window]\r\nLanguage={language}\r\n")
        self.listener = s.listen("events") if listen else None
        s.start_program(EXE)
        window = s.wait_window(TITLE, timeout=30)
        time.sleep(1.5)
        return s, window

    def check_tree(self, s, window, t, rtl):
        """The settings window's tree in the language whose texts t gives."""
        left, top, _, _ = window.geometry()
        rows = s.walk("tree")
        frame = rows[0]
        self.assertEqual((frame["role"], frame["name"]), ("frame", "Lullwick"))
        self.assertEqual((rows[1]["role"], rows[1]["name"]), ("panel", "Lullwick"))
        self.assertIn("focused", rows[1]["states"], "the window's client holds the focus")
        controls = rows[2:]
        names = [r["name"] for r in controls]
        self.assertEqual(sorted(set(names)), sorted(names), "every element once")

        card = controls[0]
        self.assertEqual(card["role"], "label")
        self.assertRegex(card["name"], t["card"])
        self.assertEqual(card["text"], card["name"])
        self.assertEqual(card["attributes"].get("live"), "polite")

        spin = named(rows, t["focus"])
        self.assertEqual(spin["role"], "spin button")
        self.assertEqual(spin["value"], {"current": 40.0, "min": 1.0, "max": 480.0, "step": 5.0,
                                         "text": t["forty"]})
        x = 24 if rtl else 236  # mirrored about the window's middle
        self.assertEqual(spin["extents"], [left + x, top + 186, 160, 38])

        skip = named(rows, t["skip"])
        self.assertEqual(skip["role"], "toggle button")
        self.assertIn("checkable", skip["states"])
        self.assertNotIn("checked", skip["states"])
        self.assertEqual(skip["actions"], [["toggle", t["check"]]])
        self.assertIn("checked", named(rows, t["sound"])["states"])

        group = named(rows, t["language"])
        self.assertEqual(group["role"], "grouping")
        at = rows.index(group)
        items = rows[at + 1:at + 4]
        self.assertEqual([(r["depth"], r["role"], r["name"]) for r in items],
                         [(group["depth"] + 1, "radio button", n) for n in ("English", "Shqip", "العربية")])
        self.assertEqual(["checked" in r["states"] for r in items], t["chosen"])

        now = named(rows, t["now"])
        self.assertEqual((now["role"], now["actions"][0][0]), ("push button", "click"))
        self.assertEqual(rows[-1]["role"], "link")
        return rows

    def test_english(self):
        s, window = self.start("gtk-accessible-en", listen=True)
        self.check_tree(s, window, {
            "card": r"^Next break in (39:5\d|40:00)$", "focus": "Focus time", "forty": "40 min",
            "skip": "Allow skipping (press Esc twice)", "check": "Check",
            "sound": "Beep when a break starts and ends", "language": "Language",
            "chosen": [True, False, False], "now": "Break now"}, rtl=False)

        window.focus()
        since = time.monotonic()
        # To the focus-time stepper and up a step, on to the first switch and on, on to Pause
        # and pause.
        window.key("Tab", "Up", "Tab", "Tab", "Tab", "space", "Tab", "Tab", "Tab", "Tab", "Tab", "space")
        lw.wait_until(lambda: b"AllowSkip=1" in (s.read_config(CFG) or b""), 10, "the switch saved")
        events = self.listener.heard(
            since, lambda ev: "Pause" in focus_gains(ev) and any(
                e["type"] == "object:state-changed:showing" and e["role"] == "notification" for e in ev),
            "the pause heard")
        self.assertEqual(focus_gains(events), [
            "Focus time", "Break length", "Heads-up", "Allow skipping (press Esc twice)",
            "Beep when a break starts and ends", "Start with the system", "Minimize to the tray",
            "English", "Pause"], events)
        values = [e["value"] for e in events if e["type"] == "object:property-change:accessible-value"]
        self.assertEqual(values, ["45 min"])
        checked = [(e["name"], e["detail1"]) for e in events if e["type"] == "object:state-changed:checked"]
        self.assertEqual(checked, [("Allow skipping (press Esc twice)", 1)])
        # Paused: the button is Resume now, and the card's one line announces the new state.
        renamed = [e["name"] for e in events if e["type"] == "object:property-change:accessible-name"]
        self.assertIn("Resume", renamed)
        inserted = [e["data"] for e in events if e["type"] == "object:text-changed:insert"]
        self.assertEqual(len(inserted), 1, events)
        self.assertRegex(inserted[0], r"^Paused, 4[45]:\d\d left$")
        # ... and shows as a notification, which screen readers speak outside web pages too.
        shown = [e["name"] for e in events
                 if e["type"] == "object:state-changed:showing" and e["role"] == "notification"]
        self.assertEqual(shown, inserted)

    def test_arabic(self):
        s, window = self.start("gtk-accessible-ar", "ar", listen=True)
        self.check_tree(s, window, {
            "card": r"^الاستراحة التالية بعد (39:5\d|40:00)$", "focus": "وقت التركيز",
            "forty": "40 دقيقة", "skip": "السماح بالتخطي (اضغط Esc مرتين)", "check": "تفعيل",
            "sound": "صوت عند بدء الاستراحة وانتهائها", "language": "اللغة",
            "chosen": [False, False, True], "now": "استراحة الآن"}, rtl=True)
        window.focus()
        since = time.monotonic()
        window.key("Tab", "Up")
        lw.wait_until(lambda: b"WorkMinutes=45" in (s.read_config(CFG) or b""), 10, "the stepper saved")
        events = self.listener.heard(
            since, lambda ev: any(e["type"] == "object:property-change:accessible-value" for e in ev),
            "the new value heard")
        self.assertEqual(focus_gains(events), ["وقت التركيز"], events)
        values = [e["value"] for e in events if e["type"] == "object:property-change:accessible-value"]
        self.assertEqual(values, ["45 دقيقة"])

    @unittest.skipUnless(shutil.which("orca"), "Orca is not installed (scripts/setup installs it)")
    def test_orca_reads_the_window_as_a_native_one(self):
        # On to Pause and pause; the last Tab only pushes what Orca says before it out to
        # its record.
        keys = ["Tab", "Up", "Tab", "Tab", "Tab", "space", "Tab", "Tab", "Tab", "Tab", "Tab", "space", "Tab"]
        for language, want, paused in (
                (None, ["Focus time 40 min spin button.", "45 min", "Break length 5 min spin button.",
                        "Heads-up 60 sec spin button.",
                        "Allow skipping (press Esc twice) toggle button not pressed.", "pressed",
                        "Minimize to the tray toggle button pressed.", "English.",
                        "selected radio button", "Pause push button.", "Resume"],
                 r"Paused, 4\d:\d\d left"),
                ("ar", ["وقت التركيز 40 دقيقة spin button.", "45 دقيقة",
                        "السماح بالتخطي (اضغط Esc مرتين) toggle button not pressed.", "pressed",
                        "العربية.", "selected radio button", "استئناف"],
                 r"متوقف مؤقتًا، يتبقى 4\d:\d\d")):
            with self.subTest(language or "en"):
                s, window = self.start(f"gtk-orca-{language or 'en'}", language)
                try:
                    said = orca_says(s, window, keys)
                except OrcaEndedEarly:
                    # Replaced by an Orca that another run on this machine started without
                    # taking its turn: once more, from a fresh start.
                    s, window = self.start(f"gtk-orca-{language or 'en'}-again", language)
                    said = orca_says(s, window, keys)
                (s.shots / "orca-said.txt").write_text("\n".join(said), encoding="utf-8")
                at = 0
                for utterance in want:  # in this order, other words between them allowed
                    self.assertIn(utterance, said[at:], said)
                    at = said.index(utterance, at) + 1
                # The card's new state, spoken although the focus is on the button.
                self.assertTrue(any(re.search(paused, u) for u in said), said)

    def test_break_window(self):
        s, window = self.start("gtk-accessible-break")
        r = s.atspi("do", "lullwick", "Break now")
        self.assertEqual(r.returncode, 0, r.stderr.decode()[-800:])
        lw.wait_until(lambda: len(s.find_windows("Break time")) == 2, 15, "a break window per monitor")
        time.sleep(1)
        rows = s.walk("break-tree")
        frames = [i for i, r in enumerate(rows) if r["role"] == "frame" and r["name"] == "Break time"]
        self.assertEqual(len(frames), 2)
        for i in frames:
            client = rows[i + 1]
            self.assertEqual(client["role"], "panel")
            self.assertRegex(client["name"], r"^Time for a break, (4:5\d|5:00) remaining$")
        self.assertEqual(sum("focused" in rows[i + 1]["states"] for i in frames), 1,
                         "one break window holds the focus")


if __name__ == "__main__":
    lw.run_tests(globals())
