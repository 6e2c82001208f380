"""High contrast on the native program, as the desktop asks for it: the desktop's switch
(org.gnome.desktop.a11y.interface high-contrast, set with gsettings through the session's
dconf) turns the running settings window to the high-contrast theme's colours at once and
back again; a high-contrast GTK theme (GTK_THEME=HighContrastInverse) is followed from the
start; a change of the theme's name by the desktop's settings daemon (Xfce's xfsettingsd,
through xfconf, as its Appearance dialog makes it) is followed at once, both ways, by the
settings window and by a break on the screen; the break screen's ground, texts and ring take
the theme's colours, the ring the selection's (the highlight).
"""

import ctypes
import ctypes.util
import subprocess
import time
import unittest

import gtkharness as gh
import lwharness as lw

EXE = None
TITLE = "Lullwick"
NAVY = lw.hex_rgb(0x0F172A)  # the program's own ground
# GTK's built-in high-contrast themes: a window's base and the selection's colour.
HC_BASE, HC_SELECTED = lw.hex_rgb(0xFFFFFF), lw.hex_rgb(0x1B6ACB)
HCI_BASE, HCI_TEXT = lw.hex_rgb(0x2D2D2D), lw.hex_rgb(0xFFFFFF)
TEAL = lw.hex_rgb(0x5EEAD4)  # the ring's own colour


XSETTINGS = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xsettings" version="1.0">
  <property name="Net" type="empty">
    <property name="ThemeName" type="string" value="Adwaita"/>
  </property>
</channel>
"""


def xsettings_manager(display):
    """Whether a settings manager owns the screen's XSETTINGS selection. GTK reads the
    settings of the manager there when it starts (as in a desktop session, where the
    settings daemon comes first) and does not take up one that starts later."""
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XGetSelectionOwner.restype = ctypes.c_ulong
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(display.encode())
    try:
        return x.XGetSelectionOwner(d, x.XInternAtom(d, b"_XSETTINGS_S0", 0)) != 0
    finally:
        x.XCloseDisplay(d)


class HighContrastTest(unittest.TestCase):
    def gsettings(self, s, value):
        subprocess.run(["gsettings", "set", "org.gnome.desktop.a11y.interface", "high-contrast", value],
                       env=s.env(), check=True, timeout=30)

    def ground_and_button(self, s, window, label):
        left, top, _, _ = window.geometry()
        shot = s.screenshot(label)
        # The window's ground beside the steppers, and the inside of the Break now button.
        return shot.pixel(left + 5, top + 300), shot.pixel(left + 152 + 10, top + 548 + 20)

    def test_the_desktops_switch_is_followed_at_once(self):
        s = gh.session_for(self, "gtk-high-contrast")
        s.start_program(EXE)
        window = s.wait_window(TITLE, timeout=30)
        time.sleep(1)
        self.assertEqual(self.ground_and_button(s, window, "normal")[0], NAVY)

        self.gsettings(s, "true")
        lw.wait_until(lambda: self.ground_and_button(s, window, "on") == (HC_BASE, HC_SELECTED), 10,
                      "the high-contrast colours")
        # A break in high contrast: the theme's ground, and the ring in the selection's colour.
        window.click(152 + 58, 548 + 20)
        lw.wait_until(lambda: len(s.find_windows("Break time")) == 2, 15, "the break windows")
        time.sleep(1.5)
        shot = s.screenshot("break")
        self.assertEqual(shot.pixel(5, 5), HC_BASE)
        self.assertEqual(shot.pixel(960, 267), HC_SELECTED, "the ring at 12 o'clock")

        self.gsettings(s, "false")
        lw.wait_until(lambda: s.screenshot("break-off").pixel(5, 5) == lw.hex_rgb(0x0F172A), 10,
                      "the program's own ground again")
        self.assertEqual(s.screenshot("ring-off").pixel(960, 267), lw.hex_rgb(0x5EEAD4))

    def test_a_high_contrast_theme_from_the_start(self):
        s = gh.session_for(self, "gtk-high-contrast-theme")
        s.start_program(EXE, env={"GTK_THEME": "HighContrastInverse"})
        window = s.wait_window(TITLE, timeout=30)
        time.sleep(1)
        ground, _ = self.ground_and_button(s, window, "inverse")
        self.assertEqual(ground, HCI_BASE)

    def test_a_theme_changed_by_the_settings_daemon_is_followed_both_ways(self):
        s = gh.session_for(self, "gtk-high-contrast-xsettings")
        channels = s.config_path("xfce4/xfconf/xfce-perchannel-xml")
        channels.mkdir(parents=True, exist_ok=True)
        (channels / "xsettings.xml").write_text(XSETTINGS, encoding="utf-8")
        s._spawn(["xfsettingsd", "--disable-wm-check", "--sm-client-disable"], "xfsettingsd")

        def theme(name):
            subprocess.run(["xfconf-query", "-c", "xsettings", "-p", "/Net/ThemeName", "-s", name],
                           env=s.env(), check=True, timeout=30)
        lw.wait_until(lambda: subprocess.run(
            ["xfconf-query", "-c", "xsettings", "-p", "/Net/ThemeName"], env=s.env(),
            capture_output=True, timeout=30).stdout == b"Adwaita\n", 30, "xfconf's settings")
        lw.wait_until(lambda: xsettings_manager(s.display.display), 30, "xfsettingsd on the screen")
        s.write_config("lullwick/Lullwick.cfg", "[Timer]\r\nBreakMinutes=60\r\n")
        s.start_program(EXE, ["--demo"])  # a break of 60 seconds
        window = s.wait_window(TITLE, timeout=30)
        time.sleep(1)
        self.assertEqual(self.ground_and_button(s, window, "normal")[0], NAVY)

        theme("HighContrast")
        lw.wait_until(lambda: self.ground_and_button(s, window, "on") == (HC_BASE, HC_SELECTED), 10,
                      "the high-contrast colours")
        theme("Adwaita")
        lw.wait_until(lambda: self.ground_and_button(s, window, "off")[0] == NAVY, 10,
                      "the program's own ground again")

        # On a break, on both monitors: into high contrast and back.
        window.click(152 + 58, 548 + 20)
        lw.wait_until(lambda: len(s.find_windows("Break time")) == 2, 15, "the break windows")
        time.sleep(1.5)

        def break_colours(label):
            shot = s.screenshot(label)
            return shot.pixel(5, 5), shot.pixel(1920 + 5, 5), shot.pixel(960, 267)
        self.assertEqual(break_colours("break"), (NAVY, NAVY, TEAL))
        theme("HighContrast")
        lw.wait_until(lambda: break_colours("break-on") == (HC_BASE, HC_BASE, HC_SELECTED), 10,
                      "the break in high contrast")
        theme("Adwaita")
        lw.wait_until(lambda: break_colours("break-off") == (NAVY, NAVY, TEAL), 10,
                      "the break in its own colours again")
        # A change while the settings window is covered shows once the break has ended.
        theme("HighContrastInverse")
        lw.wait_until(lambda: not s.find_windows("Break time"), 90, "the break to end")
        # Its selection (dark blue on dark grey) would not stand out from the ground: the
        # accents take the theme's text colour.
        lw.wait_until(lambda: self.ground_and_button(s, window, "inverse") == (HCI_BASE, HCI_TEXT), 10,
                      "the inverse theme's ground and accent")


if __name__ == "__main__":
    lw.run_tests(globals())
