#!/usr/bin/env python3
"""KEVO.EXE with two windows under dospc --headless.

    windows_scenario.py --list
    windows_scenario.py CASE --dist DIR --fixtures DIR --fonts DIR --snapshots DIR

Exit status 0 passes, 77 skips.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import scenario  # noqa: E402
from scenario import check  # noqa: E402

CASES, case = scenario.case_table()


@case
def second_window_opens_switches_and_quits(s):
    """Alt-O opens an empty right window, Alt-S goes back left; quitting asks
    about the changed right document only, and No leaves every file alone."""
    s.program_dir()
    document = b"left document\r\nsecond line\r\n"
    s.write(s.c, "DOC.HAN", document)
    snap = os.path.join(s.opts.snapshots, "kevo_two_windows.png")
    script = ("key Esc\nkey Alt-O\ntype xyz\nkey Alt-S\nwait 200\n" + f"snap {snap}\n" +
              "key Alt-X\nwait 100\nkey Right\nkey Enter\nwait 200\n")
    result = s.run(args=("DOC.HAN",), script=script)
    result.expect(0)
    check(sorted(os.listdir(s.c)) == ["DOC.HAN"], f"files on C: {sorted(os.listdir(s.c))}")
    with open(os.path.join(s.c, "DOC.HAN"), "rb") as f:
        check(f.read() == document, "the left document changed")
    shot = scenario.picture(snap)

    def lit(x, y):
        return shot.dot(x, y)[0] > 127

    # The divider in byte column 40: the dots of 0x5A on every row of the windows.
    for y in (0, 100, 300):
        dots = [lit(320 + i, y) for i in range(8)]
        ink = dots[1]
        check(dots == [not ink, ink, not ink, ink, ink, not ink, ink, not ink], f"no divider at row {y}: {dots}")


if __name__ == "__main__":
    sys.exit(scenario.run_cases(CASES, snapshots=True))
