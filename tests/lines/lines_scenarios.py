#!/usr/bin/env python3
"""Line drawing in KEVO, run for real under dospc --headless.

    lines_scenarios.py --list
    lines_scenarios.py CASE --dist DIR --fixtures DIR --fonts DIR

Runs use the start-up scenarios' program and starting directories. Exit
status 0 passes, 77 skips (a program of the build is not there yet).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import scenario  # noqa: E402
from scenario import QUIT, START, check  # noqa: E402


CASES, case = scenario.case_table()


def box(*codes):
    return b"".join(b"\xd4" + bytes([c]) for c in codes)


@case
def draw_box_and_save(s):
    """Alt-L, then Right Right Down Left Left Up closes a single box of 3 x 2 cells; F2 saves it."""
    s.program_dir()
    script = (START + "key Alt-L\n" + "key Right\nkey Right\nkey Down\nkey Left\nkey Left\nkey Up\n" +
              "key Esc\n" + "key F2\n" + "".join(f"type {c}\n" for c in "box") + "key Enter\n" + QUIT)
    r = s.run(script=script)
    r.expect(0)
    path = os.path.join(s.c, "BOX.HAN")
    got = open(path, "rb").read() if os.path.exists(path) else None
    want = box(0xDA, 0xC4, 0xBF) + b"\r\n" + box(0xC0, 0xC4, 0xD9)
    check(got == want, f"BOX.HAN:\n got  {got!r}\n want {want!r}")


if __name__ == "__main__":
    sys.exit(scenario.run_cases(CASES))
