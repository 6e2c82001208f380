"""Acceptance run of Lullwick.exe under Wine: a new user's journeys on a fresh prefix with two
monitors, checked by what the user sees (screenshots, mapped windows) and by what is stored
(the settings file, the Run value), each program run ending with no Lullwick process left.

Three sessions: a first day in the settings window and the tray that ends with a restart
from the start-with-system entry; breaks in demo mode (a minute lasts a second); the window
at 150 %.
"""

import re
import time
import unittest

import lwharness as lw

EXE = None
TITLE = "Lullwick"
BREAK = "Break time"
CFG = "Lullwick\\Lullwick.cfg"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"

BACK = lw.PALETTE["Background"]
CARD_TOP = lw.PALETTE["DeepTeal"]
TRACK = lw.PALETTE["Surface"]
FILL = lw.PALETTE["TealBright"]
TOGGLE_OFF = lw.PALETTE["Outline"]
TOGGLE_ON = lw.PALETTE["Teal"]
WHITE = lw.PALETTE["White"]
DISC = lw.PALETTE["Outline"]  # a stepper button inside its range, pointer elsewhere
DISC_HOVER = lw.PALETTE["OutlineHover"]
DISC_AT_LIMIT = lw.PALETTE["Surface"]
AMBER = lw.PALETTE["Amber"]  # the break screen's hint while a second Esc is pending

# Design rows (96 dpi, client coordinates) of the settings window.
FOCUS_ROW, BREAK_ROW, HEADS_UP_ROW = 186, 230, 274
ALLOW_SKIP_ROW, SOUND_ROW, AUTOSTART_ROW, TRAY_ROW = 358, 390, 422, 454
PAUSE_BUTTON = (82, 568)
QUIT_BUTTON = (210, 614)
NEUTRAL = (210, 60)                  # the status card's clock: clicking it changes nothing
OFF_SCREEN = (1900, 1060)            # a resting place for the pointer, clear of every window

# Tray menu rows, top to bottom, separators left out.
SHOW, RHYTHM, PAUSE, PAUSE_HOUR, PAUSE_MORNING, BREAK_NOW, POSTPONE, RESTART, HOLD, AWAY, SITE, \
    QUIT = range(12)
MENU_ITEMS, MENU_RULES = 12, 3


def near(a, b, tol=24):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def sc(v, scale):
    """A design length at the scale of the run, rounded as the window rounds it."""
    return int(v * scale + 0.5)


def cfg_file(*, work=40, brk=5, warn=60, skip=0, sound=1, tray=1, tip=0, lang="en"):
    return (f"[Timer]\r\nWorkMinutes={work}\r\nBreakMinutes={brk}\r\nWarnSeconds={warn}\r\n"
            f"AllowSkip={skip}\r\nSound={sound}\r\n\r\n[Window]\r\nMinimizeToTray={tray}\r\n"
            f"TrayTipShown={tip}\r\nLanguage={lang}\r\n")


def cfg_bytes(s):
    path = s.local_appdata() / "Lullwick" / "Lullwick.cfg"
    return path.read_bytes() if path.is_file() else None


def wait_cfg(s, expected, what, timeout=10):
    """Waits until the settings file holds exactly the expected text (CRLF line ends)."""
    try:
        lw.wait_until(lambda: cfg_bytes(s) == expected.encode("ascii"), timeout, what)
    except lw.HarnessError:
        raise AssertionError(f"{what}: the file holds {cfg_bytes(s)!r}") from None


def lullwick_processes(s):
    """Pids of this prefix's processes running Lullwick.exe (Wine rewrites argv[0] to the
    Windows path, so the command line names the executable)."""
    def runs_it(pid):
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return b"lullwick.exe" in f.read().lower()
    return lw.pids_with(f"WINEPREFIX={s.prefix}".encode(), runs_it)


def park(s):
    """Moves the pointer off every control: hover looks and tray tooltips stay out of shots."""
    s.xdotool("mousemove", *OFF_SCREEN)
    time.sleep(0.1)


class Shot:
    """A screenshot read in one window's client coordinates (design lengths scaled)."""

    def __init__(self, image, origin, scale=1.0):
        self.image, self.left, self.top, self.scale = image, origin[0], origin[1], scale

    def at(self, x, y):
        return self.image.pixel(self.left + x, self.top + y)

    def crop(self, x, y, w, h):
        return self.image.region(self.left + x, self.top + y, w, h)

    def toggle(self, row_y, rtl=False, width=372, left=24):
        """True (on), False (off) or None (neither look) for the switch of a toggle row.

        The switch is 0.8 of the row high and 1.75 times that wide, 2 pixels from the row's
        end; the knob rests 1 pixel plus half the track height in from either end."""
        h, w, x0 = sc(30, self.scale), sc(width, self.scale), sc(left, self.scale)
        if rtl:
            x0 = round(420 * self.scale) - x0 - w
        th = round(h * 0.8)
        tw = round(th * 1.75)
        sx = 2 if rtl else w - tw - 2
        start, end = th / 2 + 1, th / 2 + 1 + (tw - th)      # knob centres, off and on
        if rtl:
            start, end = tw + 1 - start, tw + 1 - end
        y = sc(row_y, self.scale) + h // 2
        off_spot, on_spot = (self.at(int(x0 + sx + p), y) for p in (start, end))
        if off_spot == WHITE and on_spot == TOGGLE_OFF:
            return False
        if on_spot == WHITE and off_spot == TOGGLE_ON:
            return True
        return None

    def stepper_discs(self, row_y, rtl=False):
        """The colours of a stepper's minus and plus buttons (beside their glyphs)."""
        x0 = 24 if rtl else 236
        cy = row_y + 19 - 8
        return self.at(x0 + 19, cy), self.at(x0 + 160 - 19, cy)

    def clock(self):
        return self.crop(21, 30, 378, 70)

    def heading_ink(self, x0, x1, y0=162, y1=182):
        """Whether the schedule heading's row has text between x0 and x1."""
        return any(self.at(x, y) != BACK for y in range(y0, y1) for x in range(x0, x1))


class App:
    """One run of Lullwick.exe in a session, with the user's ways of handling it."""

    def __init__(self, test, s, args=(), hidden=False):
        self.test, self.s = test, s
        self.program = s.start_program(EXE, args)
        self.window = None
        if not hidden:
            self.window = s.wait_window(TITLE)
            lw.wait_until(lambda: self.shot().at(2, 0) == CARD_TOP, 15, "the first paint")

    def shot(self, label=None, scale=1.0):
        image = self.s.screenshot(label or "shot")
        left, top, _, _ = self.window.geometry()
        return Shot(image, (left, top), scale)

    def wait_look(self, label, check, what, timeout=10):
        """Screenshots until check(shot) holds; returns that shot."""
        def look():
            shot = self.shot(label)
            return shot if check(shot) else None
        return lw.wait_until(look, timeout, what, interval=0.2)

    def click(self, x, y):
        self.window.click(x, y)
        park(self.s)

    def key(self, *keys):
        self.window.click(*NEUTRAL)  # Wine types only into a window it has activated
        self.window.key(*keys)

    def quit_and_check(self, how):
        """Quit ends the process (exit 0), writes the file even when nothing changed, and
        leaves no Lullwick process of this prefix."""
        path = self.s.local_appdata() / "Lullwick" / "Lullwick.cfg"
        written = path.stat().st_mtime_ns if path.is_file() else None
        how()
        self.test.assertEqual(self.program.wait_exit(30), 0)
        lw.wait_until(lambda: not lullwick_processes(self.s), 10, "every Lullwick process to end")
        self.test.assertTrue(path.is_file() and path.stat().st_mtime_ns != written,
                             "Quit writes the settings file")

    # --- tray ---
    def tray(self):
        return lw.Window(self.s, self.s.wait_window("Wine System Tray").xid, "tray")

    def wait_tray_icon(self):
        """The tray once it shows the program's teal icon."""
        def shown():
            tray = self.tray()
            tx, ty, _, th = tray.geometry()
            image = self.s.screenshot("tray")
            pixels = image.region(tx, ty, 24, th)
            return tray if any(near(p, lw.PALETTE["Teal"], 10) for p in pixels) else None
        return lw.wait_until(shown, 30, "the tray icon", interval=0.3)

    def tray_click(self):
        self.tray().click(10, 5)  # above the balloon, which overlaps the icon's lower half
        park(self.s)

    def open_menu(self, label, raise_tray=False):
        """Opens the tray menu and returns its rows, separators left out, as (root y,
        enabled, the row's pixels).

        During a break the break window keeps itself above everything: the tray and the
        menu are raised over it for the screenshot, as a taskbar above it would show them."""
        s = self.s
        tray = self.tray()
        if raise_tray:
            s.xdotool("windowraise", tray.xid)
        before = s.visible_windows()
        tray.click(10, 5, button=3)

        def parse(xid):
            """The menu's rows when xid is the menu as the screenshot shows it, else None."""
            mx, my, mw, mh = lw.Window(s, xid, "").geometry()
            s.xdotool("windowraise", xid, check=False)
            image = s.screenshot(label)
            background = image.pixel(mx + mw // 2, my + 2)
            bands, current = [], None
            for y in range(my + 2, my + mh - 2):
                ink = [sum(p) for p in image.region(mx + 3, y, mw - 6, 1) if p != background]
                if ink and current:
                    current[1], current[2] = y, min(current[2], min(ink))
                elif ink:
                    current = [y, y, min(ink)]
                elif current:
                    bands.append(current)
                    current = None
            items = [((a + b) // 2, darkest < 100, image.region(mx, a, mw, b - a + 1))
                     for a, b, darkest in bands if b - a >= 3]
            separators = [a for a, b, _ in bands if b - a < 3]
            # All the items and rules, or this is not (yet) the menu as it should look.
            if len(items) == MENU_ITEMS and len(separators) == MENU_RULES:
                self.menu = (xid, mx + mw // 3)
                return items
            return None

        def rows():
            # A balloon or a tooltip may come up beside the menu: try each new window.
            for xid in s.visible_windows() - before:
                found = parse(xid)
                if found:
                    return found
            return None
        return lw.wait_until(rows, 10, f"the tray menu's {MENU_ITEMS} items", interval=0.2)

    def menu_click(self, rows, index):
        _, x = self.menu
        self.s.click_at(x, rows[index][0])
        park(self.s)

    def close_menu(self):
        menu, _ = self.menu
        if menu in self.s.visible_windows():
            self.s.xdotool("key", "Escape")
            lw.wait_until(lambda: menu not in self.s.visible_windows(), 5, "the menu to close")

    def menu_command(self, index, label):
        rows = self.open_menu(label)
        self.test.assertTrue(rows[index][1], f"menu row {index} enabled")
        self.menu_click(rows, index)
        return rows


def balloons(s, before):
    """New windows that look like a tray balloon: tall, near the tray at the top left.
    (The tray icon's own tooltip is a single short line.)"""
    found = []
    for xid in s.visible_windows() - before:
        x, y, w, h = lw.Window(s, xid, "").geometry()
        if h >= 40 and x < 600 and y < 300:
            found.append(xid)
    return found


class AcceptanceTest(unittest.TestCase):
    def session(self, name, ppi=None):
        return lw.session_for(self, name, ppi)

    def assert_clock_moves(self, app, label):
        first = app.shot(label).clock()
        app.wait_look(label, lambda sh: sh.clock() != first, "the countdown to move", 6)

    def assert_clock_frozen(self, app, label):
        first = app.shot(label).clock()
        time.sleep(1.5)  # longer than one second of the countdown
        self.assertEqual(app.shot(label).clock(), first, f"{label}: the countdown moved")

    def test_first_day_tray_autostart_language_and_restart(self):
        s = self.session("acceptance-first-day")
        exe = s.unix_to_windows(EXE)
        app = App(self, s)

        # --- first start: centred on the primary monitor, defaults, no file ---
        left, top, width, height = app.window.geometry()
        self.assertEqual((width, height), (420, 668))
        self.assertLessEqual(abs(left + width // 2 - 960), 8, "centred across the primary")
        self.assertLessEqual(abs(top + height // 2 - 540), 24, "centred down the primary")
        self.assertIsNone(cfg_bytes(s), "a first start writes no file")
        self.assertIsNone(s.reg_query(RUN_KEY, "Lullwick"))
        park(s)
        shot = app.shot("first-start")
        self.assertEqual([shot.toggle(r) for r in (ALLOW_SKIP_ROW, SOUND_ROW, AUTOSTART_ROW,
                                                   TRAY_ROW)], [False, True, False, True])
        for row in (FOCUS_ROW, BREAK_ROW, HEADS_UP_ROW):
            self.assertEqual(shot.stepper_discs(row), (DISC, DISC), f"stepper at y {row}")
        pause_caption = shot.crop(24, 548, 116, 40)

        # --- a change writes the file: focus time 40 -> 45, break length 5 -> 1 ---
        app.click(377, FOCUS_ROW + 19)  # the focus stepper's plus
        wait_cfg(s, cfg_file(work=45), "the file at the first change")
        for i in range(4):
            app.window.click(255, BREAK_ROW + 19)  # the break stepper's minus
            # Four steps from the default 5 reach the minimum: only then does it dim.
            want = DISC_AT_LIMIT if i == 3 else DISC_HOVER
            app.wait_look(f"break-minus-{i + 1}",
                          lambda sh: sh.stepper_discs(BREAK_ROW)[0] == want,
                          f"the minus button after {i + 1} steps")
        wait_cfg(s, cfg_file(work=45, brk=1), "the file after four steps down")
        park(s)

        # --- the tray menu's commands (the window open beside it) ---
        self.assert_clock_moves(app, "working")
        working_rows = app.menu_command(PAUSE, "menu-pause")
        self.assert_clock_frozen(app, "paused-from-menu")
        self.assertNotEqual(app.shot().crop(24, 548, 116, 40), pause_caption, "reads Resume")
        app.menu_command(RESTART, "menu-restart")
        self.assert_clock_moves(app, "restarted")
        self.assertEqual(app.shot().crop(24, 548, 116, 40), pause_caption, "reads Pause again")
        app.click(*PAUSE_BUTTON)
        self.assert_clock_frozen(app, "paused-from-button")
        resume_rows = app.menu_command(PAUSE, "menu-resume")
        self.assertEqual([row[1] for row in resume_rows], [i != POSTPONE for i in range(MENU_ITEMS)],
                         "only Postpone disabled while paused")
        self.assertNotEqual(resume_rows[PAUSE][2], working_rows[PAUSE][2], "the item reads Resume")
        self.assertEqual(resume_rows[SHOW][2], working_rows[SHOW][2])
        self.assert_clock_moves(app, "resumed")

        # --- start with the system: the Run value and the switch's look ---
        app.click(210, AUTOSTART_ROW + 15)
        value = lw.wait_until(lambda: s.reg_query(RUN_KEY, "Lullwick"), 10, "the Run value")
        self.assertEqual(value.lower(), f'"{exe}" --minimized'.lower())
        app.wait_look("autostart-on", lambda sh: sh.toggle(AUTOSTART_ROW) is True,
                      "the autostart switch on")
        self.assertEqual(cfg_bytes(s), cfg_file(work=45, brk=1).encode(), "not kept in the file")

        # --- closing hides into the tray, with the tip the first time only ---
        before = s.visible_windows()
        app.key("alt+F4")
        s.wait_window_gone(TITLE)
        tip = lw.wait_until(lambda: balloons(s, before), 15, "the tray tip")[0]
        s.screenshot("tray-tip")
        self.assertTrue(app.program.running(), "closing never ends the program")
        wait_cfg(s, cfg_file(work=45, brk=1, tip=1), "the file once the tip was shown")

        app.tray_click()
        app.window = s.wait_window(TITLE, timeout=15)
        s.screenshot("back-from-tray")

        # --- Arabic mirrors the window ---
        app.click(358, 512)  # the language selector's third segment
        wait_cfg(s, cfg_file(work=45, brk=1, tip=1, lang="ar"), "the file in Arabic")
        arabic = app.wait_look("arabic", lambda sh: sh.stepper_discs(FOCUS_ROW, rtl=True)
                               == (DISC, DISC), "the steppers on the left")
        self.assertEqual(arabic.stepper_discs(BREAK_ROW, rtl=True)[0], DISC_AT_LIMIT)
        self.assertTrue(arabic.heading_ink(300, 396) and not arabic.heading_ink(24, 200),
                        "the heading aligned right")
        self.assertEqual([arabic.toggle(r, rtl=True) for r in (ALLOW_SKIP_ROW, SOUND_ROW,
                                                               AUTOSTART_ROW, TRAY_ROW)],
                         [False, True, True, True], "the switches at the left end")
        bar_y = 150 - 14 + 3
        self.assertTrue(near(arabic.at(420 - 24 - 4, bar_y), FILL), "the bar fills from the right")
        self.assertEqual(arabic.at(24 + 3, bar_y), TRACK)
        # The steppers as they show the saved values, for the restart below.
        steppers = [arabic.crop(24, row, 160, 38) for row in (FOCUS_ROW, BREAK_ROW, HEADS_UP_ROW)]

        # The tip has had its time (Wine keeps a balloon up for ten seconds at least).
        lw.wait_until(lambda: tip not in s.visible_windows(), 30, "the tray tip to go")
        before = s.visible_windows()
        app.key("alt+F4")
        s.wait_window_gone(TITLE)
        park(s)
        time.sleep(5)  # Wine shows a balloon about two seconds after it is asked for
        self.assertEqual(balloons(s, before), [], "a second hide shows no tip")
        self.assertTrue(app.program.running())

        app.menu_command(SHOW, "menu-show")
        app.window = s.wait_window(TITLE, timeout=15)
        app.quit_and_check(lambda: app.menu_command(QUIT, "menu-quit"))
        wait_cfg(s, cfg_file(work=45, brk=1, tip=1, lang="ar"), "the file after Quit", 2)
        self.assertFalse(s.find_windows(TITLE))

        # --- the next logon: the Run value's command starts the program hidden ---
        value = s.reg_query(RUN_KEY, "Lullwick")
        m = re.fullmatch(r'"([^"]+)" (.*)', value or "")
        self.assertTrue(m and m.group(1).lower() == exe.lower(), value)
        app = App(self, s, m.group(2).split(), hidden=True)
        app.wait_tray_icon()
        time.sleep(2)  # the window would be mapped right after the icon appears
        self.assertFalse(s.find_windows(TITLE), "started hidden: no settings window")
        self.assertTrue(app.program.running())
        s.screenshot("started-minimized")

        app.tray_click()
        app.window = s.wait_window(TITLE, timeout=15)
        restarted = app.wait_look("restarted-arabic", lambda sh: sh.toggle(AUTOSTART_ROW, rtl=True)
                                  is True, "the autostart switch on after the restart")
        self.assertEqual([restarted.crop(24, row, 160, 38)
                          for row in (FOCUS_ROW, BREAK_ROW, HEADS_UP_ROW)], steppers,
                         "the steppers show the saved values, mirrored")
        self.assertEqual([restarted.toggle(r, rtl=True) for r in (ALLOW_SKIP_ROW, SOUND_ROW,
                                                                  TRAY_ROW)], [False, True, True])
        self.assertTrue(restarted.heading_ink(300, 396) and not restarted.heading_ink(24, 200))
        app.quit_and_check(lambda: app.click(*QUIT_BUTTON))
        wait_cfg(s, cfg_file(work=45, brk=1, tip=1, lang="ar"), "the file after the restart", 2)

    def test_demo_breaks(self):
        s = self.session("acceptance-breaks")
        # Twelve-second work periods and 25-second breaks leave room for every look taken
        # on the way, also under load; no heads-up balloon in the way.
        s.write_local(CFG, cfg_file(work=12, brk=25, warn=0))
        app = App(self, s, ["--demo"])

        # --- the break comes by itself and covers both monitors ---
        lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 30, "two break windows")
        started = time.monotonic()
        covers = {lw.Window(s, x, BREAK).geometry(): lw.Window(s, x, BREAK)
                  for x in s.find_windows(BREAK)}
        self.assertEqual(sorted(covers), [(0, 0, 1920, 1080), (1920, 0, 1280, 1024)])
        primary = covers[(0, 0, 1920, 1080)]

        def painted(label):
            image = s.screenshot(label)
            return image if all(image.pixel(x, y) != (0, 0, 0)
                                for x, y in ((5, 1075), (1925, 5), (3195, 1019))) else None
        shot = lw.wait_until(lambda: painted("break"), 10, "both monitors painted", 0.3)
        ml, mt, _, _ = app.window.geometry()
        self.assertNotEqual(shot.pixel(ml + 2, mt), CARD_TOP, "the settings window covered")
        digits = lambda image: image.region(860, 430, 200, 110)
        lw.wait_until(lambda: digits(s.screenshot("counting")) != digits(shot), 6,
                      "the countdown to move")

        # --- skipping is off: Esc twice does nothing; Alt+F4 never closes a break ---
        primary.key("Escape", "Escape")
        primary.key("alt+F4")
        time.sleep(1.5)
        shot = s.screenshot("esc-and-alt-f4")
        self.assertEqual(len(s.find_windows(BREAK)), 2, "the break is still up")
        hint = shot.region(560, 972, 800, 20)
        self.assertFalse(any(near(p, AMBER, 40) for p in hint), "no pending-Esc hint")

        # --- the tray menu during the break: Pause and Break now disabled; Quit refused ---
        rows = app.open_menu("break-menu", raise_tray=True)
        self.assertEqual([row[1] for row in rows],
                         [i in (SHOW, RHYTHM, RESTART, HOLD, AWAY, SITE, QUIT) for i in range(MENU_ITEMS)])
        app.menu_click(rows, QUIT)
        app.close_menu()
        time.sleep(1)
        self.assertTrue(app.program.running(), "Quit during a break does nothing")
        self.assertEqual(len(s.find_windows(BREAK)), 2)

        # --- it ends by itself after its 25 seconds ---
        lw.wait_until(lambda: not s.find_windows(BREAK), 40, "the break to end by itself")
        self.assertGreater(time.monotonic() - started, 21, "the break ended far too early")
        app.window = s.wait_window(TITLE)

        # Paused (no break can come in between), skipping on, and a longer work period so
        # that the period after the next break leaves time to quit; then into the tray.
        app.click(*PAUSE_BUTTON)
        app.click(210, ALLOW_SKIP_ROW + 15)
        for _ in range(2):
            app.click(377, FOCUS_ROW + 19)
        wait_cfg(s, cfg_file(work=22, brk=25, warn=0, skip=1), "the file with skipping on")
        app.key("alt+F4")
        s.wait_window_gone(TITLE)
        wait_cfg(s, cfg_file(work=22, brk=25, warn=0, skip=1, tip=1), "the file after the tip")

        # --- Take a break now from the tray; Show does nothing during it ---
        app.menu_command(BREAK_NOW, "menu-break-now")
        lw.wait_until(lambda: len(s.find_windows(BREAK)) == 2, 15, "the second break")
        primary = next(lw.Window(s, x, BREAK) for x in s.find_windows(BREAK)
                       if lw.Window(s, x, BREAK).geometry() == (0, 0, 1920, 1080))
        lw.wait_until(lambda: painted("second-break"), 10, "the second break painted", 0.3)
        s.xdotool("windowraise", app.tray().xid)
        app.tray_click()
        rows = app.open_menu("break-menu-show", raise_tray=True)
        app.menu_click(rows, SHOW)
        app.close_menu()
        time.sleep(1)
        self.assertFalse(s.find_windows(TITLE), "the settings window stays in the tray")

        # --- with skipping allowed the first Esc arms the skip, the second ends the break ---
        primary.key("Escape")
        lw.wait_until(lambda: any(near(p, AMBER, 40) for p in
                                  s.screenshot("armed").region(560, 972, 800, 20)),
                      5, "the pending-Esc hint", 0.2)
        skipped = time.monotonic()
        primary.key("Escape")
        lw.wait_until(lambda: not s.find_windows(BREAK), 10, "the skipped break to close")
        self.assertLess(time.monotonic() - skipped, 10)
        s.screenshot("after-skip")
        self.assertFalse(s.find_windows(TITLE), "a break's end leaves the window in the tray")
        app.tray_click()
        app.window = s.wait_window(TITLE, timeout=15)

        # --- between breaks Quit ends the program and saves ---
        app.quit_and_check(lambda: app.click(*QUIT_BUTTON))
        wait_cfg(s, cfg_file(work=22, brk=25, warn=0, skip=1, tip=1), "the file after Quit", 2)

    def test_150_percent(self):
        s = self.session("acceptance-150", ppi=144)
        app = App(self, s)
        left, top, width, height = app.window.geometry()
        self.assertEqual((width, height), (630, 1002))
        self.assertLessEqual(abs(left + width // 2 - 960), 8)
        park(s)
        shot = app.shot("scaled-150", scale=1.5)
        self.assertEqual([shot.toggle(r) for r in (ALLOW_SKIP_ROW, SOUND_ROW, AUTOSTART_ROW,
                                                   TRAY_ROW)], [False, True, False, True])
        app.quit_and_check(lambda: app.click(315, 921))
        wait_cfg(s, cfg_file(), "the file after Quit", 2)


if __name__ == "__main__":
    lw.run_tests(globals())
