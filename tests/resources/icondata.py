"""Reading icon images (32-bit DIBs as stored in .ico files and icon resources, and PNGs) and
checking the program file icon's artwork, shared by the icon file and executable checks."""

import math
import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
SIZES = [16, 20, 24, 32, 40, 48, 64, 128, 256]


class Image:
    """Square RGBA image, straight alpha; pixel(x, y) with y growing downwards."""

    def __init__(self, size, rgba, fmt):
        self.size = size
        self.rgba = rgba
        self.format = fmt  # "dib" or "png"

    def pixel(self, x, y):
        i = (y * self.size + x) * 4
        return tuple(self.rgba[i:i + 4])


def decode_dib(data):
    header_size, width, height2, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 0)
    assert header_size == 40, "DIB header size %d" % header_size
    assert width > 0 and height2 == 2 * width, "DIB %dx%d is not a square icon with its mask" % (width, height2)
    assert planes == 1 and bits == 32 and compression == 0, "DIB is not 32-bit uncompressed"
    n = width
    colour = data[40:40 + n * n * 4]
    mask_stride = (n + 31) // 32 * 4
    assert len(data) >= 40 + n * n * 4 + mask_stride * n, "DIB shorter than its colour and mask rows"
    mask = data[40 + n * n * 4:]
    rgba = bytearray(n * n * 4)
    for row in range(n):  # stored bottom to top, BGRA
        y = n - 1 - row
        for x in range(n):
            b, g, r, a = colour[(row * n + x) * 4:(row * n + x) * 4 + 4]
            rgba[(y * n + x) * 4:(y * n + x) * 4 + 4] = bytes((r, g, b, a))
            masked = (mask[row * mask_stride + x // 8] >> (7 - x % 8)) & 1
            assert masked == (a == 0), "mask bit of (%d, %d) disagrees with alpha %d" % (x, y, a)
    return Image(n, bytes(rgba), "dib")


def decode_png(data):
    assert data[:8] == PNG_SIGNATURE, "not a PNG"
    pos, idat, header, chunks = 8, b"", None, []
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack_from(">I", data, pos + 8 + length)
        assert zlib.crc32(kind + body) == crc, "bad CRC in %r" % kind
        chunks.append(kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert chunks[0] == b"IHDR" and chunks[-1] == b"IEND", "chunk order %r" % chunks
    width, height, depth, colour_type, _, _, interlace = header
    assert width == height and depth == 8 and colour_type == 6 and interlace == 0, "PNG header %r" % (header,)
    raw = zlib.decompress(idat)  # also checks the Adler-32 trailer
    n, stride = width, width * 4
    assert len(raw) == n * (stride + 1), "PNG data size %d" % len(raw)
    out = bytearray(n * stride)
    prev = bytearray(stride)
    for y in range(n):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 0:
                pred = 0
            elif kind == 1:
                pred = a
            elif kind == 2:
                pred = b
            elif kind == 3:
                pred = (a + b) // 2
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            else:
                raise AssertionError("PNG filter type %d" % kind)
            line[i] = (line[i] + pred) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return Image(n, bytes(out), "png")


def decode(data):
    return decode_png(data) if data[:8] == PNG_SIGNATURE else decode_dib(data)


def _ring_point(n, clock_degrees):
    """The pixel on the ring's centre line at an angle clockwise from 12 o'clock."""
    side = n - 2 * (n // 32)
    r = 0.32 * side
    a = math.radians(clock_degrees)
    return int(n / 2 + r * math.sin(a)), int(n / 2 - r * math.cos(a))


def _is_white(p):
    return min(p[:3]) >= 235


def _teal_to_blue(p):
    r, g, b, a = p
    return a == 255 and g >= 140 and b >= 140 and r <= min(g, b) // 2


def artwork_faults(img):
    """What is wrong with one size of the file icon's picture, as a list of texts."""
    n, c = img.size, img.size // 2
    faults = []

    def expect(ok, what):
        if not ok:
            faults.append("%d px: %s" % (n, what))

    for corner in [(0, 0), (n - 1, 0), (0, n - 1), (n - 1, n - 1)]:
        expect(img.pixel(*corner)[3] == 0, "corner %r not transparent: %r" % (corner, img.pixel(*corner)))
    expect(img.pixel(c, c)[3] == 255, "centre not opaque")
    expect(img.pixel(c, 0)[3] == 255 if n < 32 else img.pixel(c, n // 32)[3] == 255,
           "middle of the top edge not opaque")

    # Background: deep teal at the top, near black at the bottom.
    top, bottom = img.pixel(2, c), img.pixel(2, n - 3)
    expect(top[1] > bottom[1] + 20 and max(bottom[:3]) < 40, "no teal-to-black shading: %r / %r" % (top, bottom))

    # The arc: teal near 12, sky blue near 9, nothing but the faint track at half past ten.
    early, late = img.pixel(*_ring_point(n, 40)), img.pixel(*_ring_point(n, 240))
    expect(_teal_to_blue(early) and early[1] > early[2], "arc at 1 o'clock not teal: %r" % (early,))
    expect(_teal_to_blue(late) and late[2] > late[1], "arc at 8 o'clock not sky blue: %r" % (late,))
    expect(_teal_to_blue(img.pixel(*_ring_point(n, 90))), "arc at 3 o'clock missing")
    gap = img.pixel(*_ring_point(n, 315))
    expect(max(gap[:3]) < 140, "arc reaches past 9 o'clock: %r" % (gap,))

    # White hands towards 12 and 3, none towards 6 and 9.
    k = max(1, n // 16)
    expect(_is_white(img.pixel(c, c - k)) and _is_white(img.pixel(c - 1, c - k)), "no hand at 12 o'clock")
    expect(_is_white(img.pixel(c + k - 1, c)) and _is_white(img.pixel(c + k - 1, c - 1)), "no hand at 3 o'clock")
    far = max(3, n // 8)
    expect(not _is_white(img.pixel(c, c + far)), "a hand at 6 o'clock")
    expect(not _is_white(img.pixel(c - 1 - far, c)), "a hand at 9 o'clock")
    return faults
