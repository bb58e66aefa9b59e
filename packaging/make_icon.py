#!/usr/bin/env python3
"""Draws KEVO's icon: a sheet of paper on a dark screen with the syllable 한 in
bold strokes and a text cursor. One set of shapes on a 256-unit square gives
the scalable SVG and the PNG of every size (4x4 samples a dot).

    make_icon.py OUTDIR SIZE...        writes OUTDIR/kevo.svg and OUTDIR/SIZE/kevo.png
    make_icon.py --cpp FILE.cpp SIZE   the SIZE x SIZE picture as RGBA bytes for the window
"""
import os
import struct
import sys
import zlib

SCREEN = (0x24, 0x33, 0x40)
PAPER = (0xF6, 0xF2, 0xE6)
INK = (0x1C, 0x3A, 0x66)
CURSOR = (0xE0, 0x8A, 0x1E)

# (kind, colour, geometry) in drawing order; rectangles are x0, y0, x1, y1.
SHAPES = [
    ("rrect", SCREEN, (8, 8, 248, 248, 36)),
    ("rrect", PAPER, (44, 28, 212, 228, 14)),
    # ㅎ: the short top stroke, the long bar, the circle.
    ("rect", INK, (84, 50, 120, 64)),
    ("rect", INK, (64, 74, 140, 88)),
    ("ring", INK, (102, 120, 27, 14)),
    # ㅏ
    ("rect", INK, (152, 44, 166, 156)),
    ("rect", INK, (166, 92, 188, 106)),
    # ㄴ below
    ("rect", INK, (70, 162, 84, 208)),
    ("rect", INK, (70, 194, 176, 208)),
    # the cursor after the syllable
    ("rect", CURSOR, (184, 200, 204, 210)),
]


def inside(kind, g, x, y):
    if kind == "rect":
        return g[0] <= x < g[2] and g[1] <= y < g[3]
    if kind == "ring":
        d = (x - g[0]) ** 2 + (y - g[1]) ** 2
        return g[3] ** 2 <= d < g[2] ** 2
    x0, y0, x1, y1, r = g
    if not (x0 <= x < x1 and y0 <= y < y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 < r * r


def colour_at(x, y):
    """The colour and coverage (0 or 1) of one sample point."""
    found = None
    for kind, colour, g in SHAPES:
        if inside(kind, g, x, y):
            found = colour
    return found


def render(size):
    samples = 4 if size <= 64 else 2
    rows = []
    step = 256 / (size * samples)
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px * samples + sx + 0.5) * step, (py * samples + sy + 0.5) * step)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            n = samples * samples
            row += bytes([r // a, g // a, b // a, 255 * a // n] if a else [0, 0, 0, 0])
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def svg():
    def fill(c):
        return "#%02x%02x%02x" % c
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    for kind, colour, g in SHAPES:
        if kind == "rect":
            parts.append(f'<rect x="{g[0]}" y="{g[1]}" width="{g[2] - g[0]}" height="{g[3] - g[1]}" fill="{fill(colour)}"/>')
        elif kind == "rrect":
            parts.append(f'<rect x="{g[0]}" y="{g[1]}" width="{g[2] - g[0]}" height="{g[3] - g[1]}" '
                         f'rx="{g[4]}" fill="{fill(colour)}"/>')
        else:
            width = g[2] - g[3]
            parts.append(f'<circle cx="{g[0]}" cy="{g[1]}" r="{(g[2] + g[3]) / 2}" fill="none" '
                         f'stroke="{fill(colour)}" stroke-width="{width}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def cpp(size, rows):
    pixels = b"".join(row[1:] for row in rows)
    lines = [", ".join(str(b) for b in pixels[i:i + 24]) for i in range(0, len(pixels), 24)]
    return ("// The window's icon, drawn by packaging/make_icon.py.\n"
            '#include "frontend/sdl/sdl_icon.h"\n\nnamespace pc {\n\n'
            f"static_assert(window_icon_size == {size});\n"
            "const unsigned char window_icon_rgba[] = {\n    " + ",\n    ".join(lines) + "};\n\n}  // namespace pc\n")


def main():
    if sys.argv[1] == "--cpp":
        size = int(sys.argv[3])
        with open(sys.argv[2], "w") as f:
            f.write(cpp(size, render(size)))
        return
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "kevo.svg"), "w") as f:
        f.write(svg())
    for size in map(int, sys.argv[2:]):
        os.makedirs(os.path.join(out, str(size)), exist_ok=True)
        with open(os.path.join(out, str(size), "kevo.png"), "wb") as f:
            f.write(png(size, render(size)))


if __name__ == "__main__":
    main()
