"""Runs the icon generator and checks the .ico it writes: nine square sizes in order, 32-bit
DIBs with alpha and a matching mask below 256 pixels, a PNG at 256, and the artwork; and that
the PNGs it writes on request decode to exactly the icon's pixels."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import icondata  # noqa: E402

GENERATOR = None


def read_ico(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert reserved == 0 and kind == 1, "not an icon file"
    entries = []
    for i in range(count):
        w, h, colours, res, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        assert offset + size <= len(data), "entry %d runs past the end of the file" % i
        entries.append(dict(width=w or 256, height=h or 256, colours=colours, planes=planes, bits=bits,
                            image=icondata.decode(data[offset:offset + size])))
    return entries


class IconFileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        path = os.path.join(cls.tmp.name, "Lullwick.ico")
        subprocess.run([GENERATOR, path], check=True, timeout=120)
        with open(path, "rb") as f:
            cls.data = f.read()
        cls.entries = read_ico(cls.data)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_directory_lists_nine_square_32_bit_sizes(self):
        self.assertEqual([e["width"] for e in self.entries], icondata.SIZES)
        for e in self.entries:
            with self.subTest(size=e["width"]):
                self.assertEqual(e["height"], e["width"])
                self.assertEqual((e["colours"], e["planes"], e["bits"]), (0, 1, 32))
                self.assertEqual(e["image"].size, e["width"])
                self.assertEqual(e["image"].format, "png" if e["width"] == 256 else "dib")

    def test_artwork_at_every_size(self):
        faults = [f for e in self.entries for f in icondata.artwork_faults(e["image"])]
        self.assertEqual(faults, [])

    def test_png_files_hold_the_icon_pixels_exactly(self):
        # Each size as a PNG of its own, decoded here, against the same size in the icon file
        # (a DIB below 256 pixels): the PNG encoder must keep every pixel and alpha as drawn.
        png_dir = os.path.join(self.tmp.name, "png")
        os.mkdir(png_dir)
        subprocess.run([GENERATOR, os.path.join(self.tmp.name, "with-pngs.ico"), "--png-dir", png_dir],
                       check=True, timeout=120)
        for e in self.entries:
            with self.subTest(size=e["width"]):
                with open(os.path.join(png_dir, "icon-%d.png" % e["width"]), "rb") as f:
                    png = icondata.decode(f.read())
                self.assertEqual((png.format, png.size), ("png", e["width"]))
                self.assertTrue(png.rgba == e["image"].rgba, "the PNG's pixels differ from the icon's")

    def test_output_is_reproducible(self):
        path = os.path.join(self.tmp.name, "again.ico")
        subprocess.run([GENERATOR, path], check=True, timeout=120)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), self.data)

    def test_unwritable_output_fails(self):
        result = subprocess.run([GENERATOR, os.path.join(self.tmp.name, "missing", "x.ico")],
                                capture_output=True, timeout=120)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(b"cannot write", result.stderr)


if __name__ == "__main__":
    GENERATOR = sys.argv.pop(1)
    unittest.main()
