"""PNG pictures as dospc's snapshots and the installed icons are (8-bit RGB or
RGBA, not interlaced), read with zlib alone so that the tests need no image tool."""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
RGB = 2
RGBA = 6


class PngError(Exception):
    pass


class Picture:
    """width x height dots, `rgb` holding three bytes a dot, row after row."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def dot(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def row(self, y):
        return self.rgb[3 * self.width * y:3 * self.width * (y + 1)]


def chunks(data):
    at = len(SIGNATURE)
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            raise PngError(f"chunk {kind!r} is cut short")
        yield kind, body
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(kind, line, above, step):
    """One row back from its filter; `above` is the row before it, unfiltered."""
    out = bytearray(line)
    n = len(out)
    if kind == 0:
        pass
    elif kind == 1:
        for i in range(step, n):
            out[i] = (out[i] + out[i - step]) & 0xFF
    elif kind == 2:
        for i in range(n):
            out[i] = (out[i] + above[i]) & 0xFF
    elif kind == 3:
        for i in range(n):
            left = out[i - step] if i >= step else 0
            out[i] = (out[i] + ((left + above[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(n):
            left = out[i - step] if i >= step else 0
            corner = above[i - step] if i >= step else 0
            out[i] = (out[i] + paeth(left, above[i], corner)) & 0xFF
    else:
        raise PngError(f"unknown filter {kind}")
    return out


def read_png(path):
    """The picture in the file at `path`; PngError when there is none or it has no dots."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise PngError(f"cannot read {path}: {e}")
    if not data.startswith(SIGNATURE):
        raise PngError(f"{path} is not a PNG file ({len(data)} bytes)")
    header, packed = None, bytearray()
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
    if header is None:
        raise PngError(f"{path} has no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (RGB, RGBA) or interlace != 0:
        raise PngError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace} are not read")
    if width == 0 or height == 0:
        raise PngError(f"{path} is {width}x{height}: no dots")
    try:
        raw = zlib.decompress(bytes(packed))
    except zlib.error as e:
        raise PngError(f"{path}: {e}")
    step = 3 if colour == RGB else 4
    stride = step * width
    if len(raw) != height * (stride + 1):
        raise PngError(f"{path}: {len(raw)} bytes of rows for {width}x{height}")
    rgb = bytearray()
    above = bytes(stride)
    for y in range(height):
        at = y * (stride + 1)
        above = unfilter(raw[at], raw[at + 1:at + 1 + stride], above, step)
        # The alpha byte of an RGBA dot is left out: the tests look at colours.
        rgb += above if step == 3 else b"".join(above[i:i + 3] for i in range(0, stride, 4))
    return Picture(width, height, bytes(rgb))
