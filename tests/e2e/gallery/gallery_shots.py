"""The custom controls on the Win32 toolkit: LullwickGallery.exe under Wine, screenshot.

Shows each control in its rest, hover, pressed and disabled looks and mirrored, saves the
screenshot below build/e2e-shots/gallery/ for a human to look at, and checks a pixel of each
state colour against the colour the look is meant to have.

    PYTHONPATH=tests/e2e python3 tests/e2e/gallery/gallery_shots.py --exe <dir>/LullwickGallery.exe
"""

import unittest

import lwharness as lw

EXE = None
TITLE = "Lullwick Gallery"
COLUMN, LEFT = 200, 20  # the gallery's grid: one column per look


def col(state, x):
    return LEFT + state * COLUMN + x


class GalleryTest(unittest.TestCase):
    def test_every_look(self):
        with lw.Session("gallery") as s:
            s.start_program(EXE)
            win = s.wait_window(TITLE)
            lw.wait_until(lambda: s.screenshot("waiting").pixel(*win.geometry()[:2]) ==
                          lw.PALETTE["Background"], 20, "the gallery to be painted")
            left, top, _, _ = win.geometry()
            shot = s.screenshot("gallery")

            def at(x, y):
                return shot.pixel(left + x, top + y)

            # (what, x, y, colour) in the gallery's client coordinates.
            checks = [
                ("stepper plus disc at rest", col(0, 141), 48, lw.PALETTE["Outline"]),
                ("stepper plus disc hovered", col(1, 141), 48, lw.PALETTE["OutlineHover"]),
                ("stepper plus disc pressed", col(2, 141), 48, lw.PALETTE["Teal"]),
                ("stepper outline hovered", col(1, 80), 40, lw.PALETTE["OutlineHover"]),
                ("toggle track off", col(0, 180), 105, lw.PALETTE["Outline"]),
                ("toggle track hovered", col(1, 180), 105, lw.hex_rgb(0x475466)),
                ("toggle track on", col(2, 150), 105, lw.PALETTE["Teal"]),
                ("accent button at rest", col(0, 58), 142, lw.PALETTE["TealBright"]),
                ("accent button hovered", col(1, 58), 142, lw.PALETTE["TealPale"]),
                ("accent button pressed", col(2, 58), 142, lw.PALETTE["Teal"]),
                ("accent button disabled", col(3, 58), 142, lw.PALETTE["Surface"]),
                ("outline button at rest", col(0, 58), 194, lw.PALETTE["Surface"]),
                ("outline button edge at rest", col(0, 58), 186, lw.PALETTE["Outline"]),
                ("outline button hovered", col(1, 58), 194, lw.hex_rgb(0x283548)),
                ("outline button pressed", col(2, 58), 194, lw.PALETTE["Background"]),
                ("quiet button hovered", col(1, 58), 246, lw.PALETTE["Surface"]),
                ("quiet button at rest", col(0, 58), 246, lw.PALETTE["Background"]),
                ("segment hovered", col(1, 158), 295, lw.hex_rgb(0x2B374B)),
                ("segment selected", col(0, 32), 295, lw.PALETTE["TealBright"]),
                ("segment selected last", col(2, 158), 295, lw.PALETTE["TealBright"]),
                ("segment body", col(0, 95), 295, lw.PALETTE["Surface"]),
            ]
            for what, x, y, colour in checks:
                with self.subTest(what):
                    self.assertEqual(at(x, y), colour, f"{what} at ({x}, {y})")


    def test_real_pointer(self):
        """Hover, press and click through Wine's own mouse input on the rest column."""
        with lw.Session("gallery_pointer") as s:
            s.start_program(EXE)
            win = s.wait_window(TITLE)
            lw.wait_until(lambda: s.screenshot("waiting").pixel(*win.geometry()[:2]) ==
                          lw.PALETTE["Background"], 20, "the gallery to be painted")
            left, top, _, _ = win.geometry()

            def at(label, x, y):
                return s.screenshot(label).pixel(left + x, top + y)

            plus = (col(0, 141), 59)
            win.move(*plus)
            lw.wait_until(lambda: at("plus-hovered", plus[0], 48) == lw.PALETTE["OutlineHover"], 5,
                          "the hovered plus disc")
            s.xdotool("mousedown", "1")
            lw.wait_until(lambda: at("plus-pressed", plus[0], 48) == lw.PALETTE["Teal"], 5,
                          "the pressed plus disc")
            s.xdotool("mouseup", "1")
            lw.wait_until(lambda: at("plus-released", plus[0], 48) == lw.PALETTE["OutlineHover"], 5,
                          "the plus disc back to hovered")

            win.click(col(0, 60), 105)  # the toggle's caption: a click anywhere flips it
            win.move(810, 450)
            lw.wait_until(lambda: at("toggle-on", col(0, 150), 105) == lw.PALETTE["Teal"], 5,
                          "the toggle's track turned teal")
            self.assertEqual(at("knob-right", col(0, 176), 105), lw.PALETTE["White"])


if __name__ == "__main__":
    lw.run_tests(globals(), verbosity=1)
