"""The native program where there is no desktop session at all (neither DISPLAY nor
WAYLAND_DISPLAY set, or both naming displays that do not answer): --help prints the usage on
standard output and ends with 0; any other start says on standard error that it cannot open
the display and what to do, and ends with 1. Both speak the language chosen in the settings
file, else the locale's; neither writes a file. A switch the program does not know is
ignored, as any other word on the command line, with or without a display.
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import gtkharness as gh
import lwharness as lw

EXE = None

USAGE = {
    "en": "Usage: lullwick [--minimized] [--demo]\n\nLullwick makes you take regular screen breaks.",
    "sq": "Përdorimi: lullwick [--minimized] [--demo]\n\nLullwick të bën të marrësh pushime",
    "ar": "الاستخدام: lullwick [--minimized] [--demo]\n\nيذكّرك Lullwick بأخذ استراحات",
}
NO_DISPLAY = {
    "en": "lullwick: cannot open the display: no desktop session was found",
    "sq": "lullwick: ekrani nuk mund të hapet: nuk u gjet asnjë seancë desktopi",
    "ar": "lullwick: تعذّر فتح الشاشة: لم يُعثر على جلسة سطح مكتب",
}
# What to do, in each language: start it from the desktop, and where the switches are listed.
WHAT_TO_DO = {
    "en": ["start it from your desktop's applications menu", '"lullwick --help" lists its switches.'],
    "sq": ["nise nga menyja e aplikacioneve", '"lullwick --help" tregon opsionet e tij.'],
    "ar": ["شغّله من قائمة التطبيقات", 'يعرض الأمر "lullwick --help" خياراته.'],
}


class ConsoleTest(unittest.TestCase):
    def setUp(self):
        self.root = Path(tempfile.mkdtemp(prefix="lullwick-console-"))
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.exe = self.root / "lullwick"  # the name the texts give is the command's own
        os.symlink(Path(EXE).resolve(), self.exe)

    def run_program(self, args, lang="C.UTF-8", language=None, display=None):
        home = self.root / "home"
        shutil.rmtree(home, ignore_errors=True)
        config = home / ".config"
        config.mkdir(parents=True)
        if language:
            (config / "lullwick").mkdir()
            (config / "lullwick" / "Lullwick.cfg").write_text(f"[Window]\r\nLanguage={language}\r\n")
        before = sorted(p.relative_to(home) for p in home.rglob("*"))
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "LANGUAGE", "LC_ALL",
                            "LC_MESSAGES", "DBUS_SESSION_BUS_ADDRESS", "GDK_BACKEND")}
        env.update({"HOME": str(home), "LANG": lang, "XDG_RUNTIME_DIR": str(self.root)})
        if display:
            env.update(display)
        r = subprocess.run([str(self.exe)] + args, env=env, capture_output=True, timeout=60)
        after = sorted(p.relative_to(home) for p in home.rglob("*"))
        self.assertEqual(after, before, "nothing written")
        # GTK's own word, where the machine lacks the locale the language names (a test
        # machine has only C.UTF-8); the program's texts come from its own tables regardless.
        err = re.sub(r"\n?\(process:\d+\): Gtk-WARNING \*\*: [0-9:.]+: Locale not supported by C "
                     r"library\.\n\tUsing the fallback 'C' locale\.\n", "", r.stderr.decode())
        return r.returncode, r.stdout.decode(), err

    def test_help_prints_the_usage_and_ends(self):
        for args, lang, language, want in (
                (["--help"], "C.UTF-8", None, "en"),
                (["-h"], "en_GB.UTF-8", None, "en"),
                (["--demo", "--help", "--unknown"], "C.UTF-8", None, "en"),
                (["--help"], "sq_AL.UTF-8", None, "sq"),
                (["--help"], "ar_EG.UTF-8", None, "ar"),
                (["--help"], "C.UTF-8", "ar", "ar"),
                (["--help"], "ar_EG.UTF-8", "sq", "sq"),
                (["--help"], "sq_AL.UTF-8", "en", "en")):
            with self.subTest(args=args, lang=lang, language=language):
                code, out, err = self.run_program(args, lang, language)
                self.assertEqual((code, err), (0, ""))
                self.assertTrue(out.startswith(USAGE[want]), out)
                switches = [line.split()[0] for line in out.splitlines() if line.startswith("  --")]
                self.assertEqual(switches, ["--minimized", "--demo", "--help"], out)

    def test_without_a_display_it_says_so_and_what_to_do(self):
        dead = {"DISPLAY": ":4711", "WAYLAND_DISPLAY": "wayland-nobody"}
        for args, lang, language, display, want in (
                ([], "C.UTF-8", None, None, "en"),
                (["--minimized"], "C.UTF-8", None, None, "en"),
                (["--unknown"], "C.UTF-8", None, None, "en"),
                (["help"], "C.UTF-8", None, None, "en"),
                ([], "C.UTF-8", None, dead, "en"),
                (["--demo"], "sq_AL.UTF-8", None, None, "sq"),
                ([], "ar_EG.UTF-8", None, dead, "ar"),
                ([], "C.UTF-8", "sq", None, "sq"),
                ([], "sq_AL.UTF-8", "ar", None, "ar")):
            with self.subTest(args=args, lang=lang, language=language, display=display):
                code, out, err = self.run_program(args, lang, language, display)
                self.assertEqual((code, out), (1, ""))
                self.assertTrue(err.startswith(NO_DISPLAY[want]), err)
                for part in WHAT_TO_DO[want]:
                    self.assertIn(part, err)
                self.assertEqual(err.count("\n"), 1, "one line, and nothing else said")

    def test_on_a_display_unknown_words_are_ignored(self):
        s = gh.session_for(self, "gtk-console-unknown")
        program = s.start_program(EXE, ["--bogus", "-x", "word"])
        s.wait_window("Lullwick", timeout=30)
        self.assertTrue(program.running())


if __name__ == "__main__":
    lw.run_tests(globals())
