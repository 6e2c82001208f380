"""What a demonstration run with the history kept leaves in history.csv, for the tests of
both platforms: the rows of the file (whole ones only), and the run itself (two breaks that
end by themselves, a third skipped with Esc twice, then the process killed outright).
"""

import csv
import io
import time

import lwharness as lw

BREAK = "Break time"
CONFIG = ("[Timer]\r\nWorkMinutes=6\r\nBreakMinutes=3\r\nWarnSeconds=0\r\nAllowSkip=1\r\n\r\n"
          "[History]\r\nKeep=1\r\n")


def rows(text):
    """The file's whole rows as (event, kind, seconds, detail), the header checked."""
    if text is None:
        return []
    lines = text.replace("\r\n", "\n").split("\n")
    assert lines[0] == "time,event,kind,seconds,detail", lines[0]
    whole = "\n".join(lines[1:-1])  # the last piece has no line end: torn, or empty
    return [(r[1], r[2], r[3], r[4]) for r in csv.reader(io.StringIO(whole)) if len(r) >= 5]


def run_breaks(test, s, read_journal, escape):
    """Two breaks completed, one skipped; returns the rows then."""
    for n in (1, 2):
        lw.wait_until(lambda: s.find_windows(BREAK), 30, f"break {n}")
        lw.wait_until(lambda: not s.find_windows(BREAK), 20, f"break {n} to end by itself")
    lw.wait_until(lambda: s.find_windows(BREAK), 30, "break 3")
    time.sleep(0.5)
    escape()
    lw.wait_until(lambda: not s.find_windows(BREAK), 10, "break 3 to be skipped")
    def three_ends():
        r = rows(read_journal())
        return r if sum(x[0] == "break ended" for x in r) >= 3 else None
    got = lw.wait_until(three_ends, 10, "the skipped break's row")
    ends = [x[3] for x in got if x[0] == "break ended"]
    test.assertEqual(ends[:3], ["completed", "completed", "skipped"])
    test.assertEqual(got[0][0], "started")
    test.assertEqual([x[0] for x in got[1:4]], ["work started", "break started", "break ended"])
    test.assertEqual(sum(x[0] == "break started" for x in got), 3)
    for event, kind, seconds, detail in got:
        if event == "break started":
            test.assertEqual((kind, seconds), ("break", "3"))
    return got


TEAL = lw.PALETTE["TealBright"]  # a break taken, on the chart


def teal_pixels(img, left, top, width, height):
    """How many pixels of the region are the chart's colour for breaks taken."""
    n = 0
    for y in range(top, top + height):
        for x in range(left, left + width):
            if lw.near(img.pixel(x, y), TEAL, tol=10):
                n += 1
    return n


RHYTHM = {"en": "Lullwick — Rhythm", "ar": "Lullwick — الإيقاع"}


def page_shot(test, s, main, lang):
    """The second window's History page, opened by keyboard: its screenshot, and today's bar
    holding the breaks taken (the chart lies at 24, 152 in the window, 372 x 300)."""
    main.key("ctrl+comma")
    rhythm = s.wait_window(RHYTHM[lang], timeout=15)
    rhythm.key("ctrl+Next")  # the next page: History
    def drawn():
        img = s.screenshot(f"history-{lang}")
        left, top, _, _ = rhythm.geometry()
        n = teal_pixels(img, left + 24, top + 152, 372, 300)
        return (img, n) if n > 40 else None
    img, n = lw.wait_until(drawn, 15, "today's bar on the History page", interval=1)
    return rhythm, n
