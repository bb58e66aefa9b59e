#!/usr/bin/env python3
"""Compares a window on Xvfb's screen with a PNG dot for dot.

    window_matches_screen.py SCREEN_XWD X Y WIDTH HEIGHT EXPECTED_PNG

SCREEN_XWD is the screen file Xvfb keeps with -fbdir (an XWD image); the
window's rectangle is cut from it. Exit status 0 when every dot is the same,
1 with the count of differing dots otherwise or when a file cannot be read.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from scenario import png_image  # noqa: E402

# The header's first fields, 32-bit big-endian words, as XWD files store them.
FIELDS = ("header_size", "version", "format", "depth", "width", "height", "xoffset", "byte_order",
          "bitmap_unit", "bit_order", "bitmap_pad", "bits_per_pixel", "bytes_per_line", "visual_class",
          "red_mask", "green_mask", "blue_mask", "bits_per_rgb", "colormap_entries", "ncolors")
Z_PIXMAP = 2


def shift_of(mask):
    return (mask & -mask).bit_length() - 1


def window_dots(path, x0, y0, width, height):
    """The rectangle's dots as 0xRRGGBB values, row after row."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 4 * len(FIELDS):
        raise ValueError(f"{path}: {len(data)} bytes, no XWD header")
    h = dict(zip(FIELDS, struct.unpack(">%dI" % len(FIELDS), data[:4 * len(FIELDS)])))
    if h["format"] != Z_PIXMAP or h["bits_per_pixel"] != 32:
        raise ValueError(f"{path}: format {h['format']}, {h['bits_per_pixel']} bits a dot are not read")
    if x0 + width > h["width"] or y0 + height > h["height"]:
        raise ValueError(f"{path}: the window {width}x{height}+{x0}+{y0} is not on the {h['width']}x{h['height']} screen")
    start = h["header_size"] + 12 * h["ncolors"]
    order = "<" if h["byte_order"] == 0 else ">"
    masks = [(h[m], shift_of(h[m])) for m in ("red_mask", "green_mask", "blue_mask")]
    dots = []
    for y in range(y0, y0 + height):
        at = start + y * h["bytes_per_line"] + 4 * x0
        for value in struct.unpack(f"{order}{width}I", data[at:at + 4 * width]):
            r, g, b = (((value & m) >> s) & 0xFF for m, s in masks)
            dots.append(r << 16 | g << 8 | b)
    return dots


def main(screen, x, y, width, height, expected):
    try:
        want = png_image.read_png(expected)
        shown = window_dots(screen, int(x), int(y), int(width), int(height))
    except (OSError, ValueError, png_image.PngError) as e:
        print(e)
        return 1
    if (want.width, want.height) != (int(width), int(height)):
        print(f"the window is {width}x{height}, the expected screen {want.width}x{want.height}")
        return 1
    rgb = want.rgb
    differ = sum(d != (rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]) for i, d in enumerate(shown))
    if differ:
        print(f"{differ} dots differ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
