"""Snapshots of the screen: decoded, compared with each other and with golden pictures."""
import os
import shutil

from . import png_image
from .harness import Failure, check


def picture(path):
    """The snapshot at `path`, decoded; the case fails when there is none or it shows nothing."""
    try:
        shot = png_image.read_png(path)
    except png_image.PngError as e:
        raise Failure(str(e))
    check(shot.rgb != shot.rgb[:3] * (shot.width * shot.height), f"{path} is blank: one colour all over")
    return shot


def png_pixels(path):
    return picture(path).rgb


def same_screen(first, second, lines=None):
    """The two snapshots show the same screen but for the blinking cursor: every dot that differs
    lies in one text cell (16 lines, at most 16 dots wide). `lines` limits the dot lines compared."""
    a, b = picture(first), picture(second)
    if (a.width, a.height) != (b.width, b.height):
        return False
    differ = [y for y in (lines or range(a.height)) if a.row(y) != b.row(y)]
    if not differ:
        return True
    if differ[0] % 16 or differ[-1] >= differ[0] + 16:
        return False
    xs = [x for y in differ for x in range(a.width) if a.dot(x, y) != b.dot(x, y)]
    return max(xs) < min(xs) // 8 * 8 + 16


def expect_golden(snapshot, golden):
    """The snapshot equals, dot for dot, its golden picture (one that has been looked at);
    KEVO_UPDATE_GOLDEN=1 makes the snapshot the golden one."""
    if os.environ.get("KEVO_UPDATE_GOLDEN") == "1":
        shutil.copy(snapshot, golden)
    shot, want = picture(snapshot), picture(golden)
    check((shot.width, shot.height) == (want.width, want.height),
          f"{snapshot} is {shot.width}x{shot.height}, {golden} {want.width}x{want.height}")
    if shot.rgb != want.rgb:
        differ = sum(shot.rgb[i:i + 3] != want.rgb[i:i + 3] for i in range(0, len(shot.rgb), 3))
        raise Failure(f"{snapshot} differs from {golden} in {differ} dots")
