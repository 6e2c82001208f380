"""Runs the icon generator and checks the .ico it writes: nine square sizes in order, 32-bit
DIBs with alpha and a matching mask below 256 pixels, a PNG at 256, and the artwork."""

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
