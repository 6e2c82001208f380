"""Lullwick.exe's saves on a really full disk: the settings folder is a small tmpfs, filled
up. A change of a setting then fails to save and says so in a message box naming the file
and the system's reason; Quit tries once more and reports again, the second Quit ends the
program. No temporary file is left in the folder, neither after a failure nor after the
exit, and the user's settings file keeps its bytes.
"""

import errno
import re
import subprocess
import time
import unittest
from pathlib import Path

import lwharness as lw

EXE = None
TITLE = "Lullwick"
SOUND = (373, 390 + 15)  # the Sound switch, client coordinates
QUIT = (210, 614)
OLD = b"[Timer]\r\nWorkMinutes=25\r\nSound=1\r\n"


def mounted_below(path):
    """Mount points at or below path, deepest first (from /proc/mounts)."""
    root = str(Path(path).resolve())
    found = []
    with open("/proc/mounts", encoding="utf-8") as f:
        for line in f:
            point = line.split()[1].replace("\\040", " ")
            if point == root or point.startswith(root + "/"):
                found.append(point)
    return sorted(found, key=len, reverse=True)


def unmount(point):
    """Unmounts, waiting a little for the last handles to close; lazily as the last resort."""
    for _ in range(20):
        if subprocess.run(["umount", point], capture_output=True).returncode == 0:
            return
        time.sleep(0.25)
    subprocess.run(["umount", "-l", point], capture_output=True)


def fill(folder):
    """Writes a filler file until the file system has no room left."""
    chunk = b"\0" * 4096
    with open(folder / "filler", "wb", buffering=0) as f:
        while True:
            try:
                f.write(chunk)
            except OSError as e:
                if e.errno != errno.ENOSPC:
                    raise
                return


def temporaries(folder):
    return sorted(p.name for p in folder.iterdir() if p.name.lower().endswith(".tmp"))


class FullDiskTest(unittest.TestCase):
    def box_texts(self, s):
        """The texts of the message boxes opened so far, from Wine's trace of each one."""
        log = (s.shots / f"{Path(EXE).stem}.log").read_text(encoding="utf-8", errors="replace")
        found = re.findall(r'trace:msgbox:MSGBOX_OnInit L"(.*)"$', log, re.M)
        return [t.encode().decode("unicode_escape") for t in found]

    def wait_box(self, s, main):
        return lw.wait_until(lambda: [x for x in s.find_windows(TITLE) if x != main.xid], 20,
                             "the error box")[-1]

    def dismiss(self, s, box):
        lw.Window(s, box, TITLE).key("Return")
        lw.wait_until(lambda: box not in s.find_windows(TITLE), 10, "the box to close")

    def test_a_failed_save_leaves_no_temporary_file(self):
        prefix = lw.E2E_DIR / "prefixes" / "app-full-disk"
        for point in mounted_below(prefix):  # an earlier run that was killed
            unmount(point)
        folder = None
        try:
            with lw.Session("app-full-disk") as s:
                folder = s.local_appdata() / "Lullwick"
                folder.mkdir(parents=True, exist_ok=True)
                r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0777",
                                    "lullwick-full", str(folder)], capture_output=True)
                if r.returncode != 0:
                    self.skipTest("no tmpfs can be mounted here (mount: "
                                  f"{r.stderr.decode(errors='replace').strip()})")
                (folder / "Lullwick.cfg").write_bytes(OLD)
                fill(folder)
                # Wine traces each message box's text as the box opens.
                program = s.start_program(EXE, env={"WINEDEBUG": "+msgbox"})
                main = s.wait_window(TITLE)
                time.sleep(1)

                main.click(*SOUND)
                box = self.wait_box(s, main)
                s.screenshot("change-failed")
                with self.subTest("the failed change is reported with the file and the reason"):
                    texts = lw.wait_until(lambda: self.box_texts(s), 10, "the box's trace")
                    self.assertRegex(texts[-1], r"^The settings could not be saved to "
                                     r"C:\\users\\[^\\]+\\AppData\\Local\\Lullwick\\Lullwick\.cfg\."
                                     r"\n\nDisk full")
                self.assertEqual(temporaries(folder), [], "after the failed change")
                self.dismiss(s, box)

                main.click(*QUIT)  # saves once more, fails, reports, stays
                box = self.wait_box(s, main)
                texts = lw.wait_until(lambda: self.box_texts(s)[1:] and self.box_texts(s), 10,
                                      "the second box's trace")
                self.assertEqual(texts[1], texts[0])
                self.assertTrue(program.running())
                self.assertEqual(temporaries(folder), [], "after the failed save at Quit")
                self.dismiss(s, box)
                main.click(*QUIT)
                self.assertEqual(program.wait_exit(20), 0)

                self.assertEqual(temporaries(folder), [], "after the exit")
                self.assertEqual((folder / "Lullwick.cfg").read_bytes(), OLD)
        finally:
            if folder is not None and str(folder.resolve()) in mounted_below(folder):
                unmount(str(folder.resolve()))


if __name__ == "__main__":
    lw.run_tests(globals())
