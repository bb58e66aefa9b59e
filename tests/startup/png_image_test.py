#!/usr/bin/env python3
"""The scenarios' PNG reader: every row filter undone, and no picture read from a bad file."""
import os
import random
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from scenario import png_image  # noqa: E402


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(width, height, raw, depth=8, colour=2, idat_parts=1):
    """A PNG file of already filtered rows, the compressed data split over several IDAT chunks."""
    packed = zlib.compress(raw)
    cut = len(packed) // idat_parts + 1
    idat = b"".join(chunk(b"IDAT", packed[i:i + cut]) for i in range(0, len(packed), cut))
    return (png_image.SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)) +
            idat + chunk(b"IEND", b""))


def predictor(kind, left, up, corner):
    if kind == 1:
        return left
    if kind == 2:
        return up
    if kind == 3:
        return (left + up) >> 1
    if kind == 4:
        p = left + up - corner
        pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
        return left if pa <= pb and pa <= pc else up if pb <= pc else corner
    return 0


def filtered(rows, kinds, step=3):
    """The rows as a PNG writer stores them, row y under filter kinds[y], `step` bytes a dot."""
    out = bytearray()
    above = bytes(len(rows[0]))
    for row, kind in zip(rows, kinds):
        out.append(kind)
        for i, value in enumerate(row):
            left = row[i - step] if i >= step else 0
            corner = above[i - step] if i >= step else 0
            out.append((value - predictor(kind, left, above[i], corner)) & 0xFF)
        above = row
    return bytes(out)


class PngImageTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def file(self, data):
        path = os.path.join(self.dir.name, "p.png")
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_every_filter_gives_the_dots_back(self):
        width, height = 7, 10
        rng = random.Random(5)
        rows = [bytes(rng.randrange(256) for _ in range(3 * width)) for _ in range(height)]
        kinds = [0, 1, 2, 3, 4, 4, 3, 2, 1, 0]
        shot = png_image.read_png(self.file(png(width, height, filtered(rows, kinds), idat_parts=3)))
        self.assertEqual((shot.width, shot.height), (width, height))
        self.assertEqual(shot.rgb, b"".join(rows))
        self.assertEqual(shot.dot(6, 9), tuple(rows[9][18:21]))
        self.assertEqual(shot.row(4), rows[4])

    def test_rgba_dots_keep_their_colour_without_alpha(self):
        width, height = 5, 5
        rng = random.Random(9)
        rows = [bytes(rng.randrange(256) for _ in range(4 * width)) for _ in range(height)]
        data = filtered(rows, [0, 1, 2, 3, 4], step=4)
        shot = png_image.read_png(self.file(png(width, height, data, colour=6)))
        self.assertEqual((shot.width, shot.height), (width, height))
        self.assertEqual(shot.rgb, b"".join(row[i:i + 3] for row in rows for i in range(0, 4 * width, 4)))

    def test_what_is_no_picture_is_refused(self):
        good = png(2, 1, filtered([bytes(6)], [0]))
        cases = [
            ("empty file", b""),
            ("not a PNG", b"GIF89a" + bytes(40)),
            ("no header", png_image.SIGNATURE + chunk(b"IEND", b"")),
            ("no dots", png(0, 0, b"")),
            ("grey", png(2, 1, b"\0\0\0", colour=0)),
            ("16-bit", png(2, 1, bytes(13), depth=16)),
            ("rows missing", png(2, 2, filtered([bytes(6)], [0]))),
            ("unknown filter", png(2, 1, b"\x07" + bytes(6))),
            ("cut short", good[:len(good) - 20]),
        ]
        for what, data in cases:
            with self.subTest(what), self.assertRaises(png_image.PngError):
                png_image.read_png(self.file(data))
        with self.assertRaises(png_image.PngError):
            png_image.read_png(os.path.join(self.dir.name, "missing.png"))


if __name__ == "__main__":
    unittest.main()
