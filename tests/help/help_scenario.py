#!/usr/bin/env python3
"""F1 in the real program under dospc --headless: the help window opens from
kevo.hlp in the program directory and the screen comes back after ESC; without
the file only a message box appears.

    help_scenario.py --list | CASE --dist DIR --fixtures DIR --fonts DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import scenario  # noqa: E402
from scenario import check  # noqa: E402


def rows(png):
    """The screen's dot rows between the cursor's row and the status line (whose clock moves)."""
    shot = scenario.picture(png)
    return [shot.row(y) for y in range(16, 440)]


def f1_and_esc(s, with_help_file):
    s.program_dir()
    if with_help_file:
        s.install(s.built("kevo.hlp"), s.z, "kevo.hlp")
    snap = {k: os.path.join(s.tmp, k + ".png") for k in ("before", "open", "after")}
    s.run(script="key Esc\nwait 100\n"
                 f"snap {snap['before']}\nkey F1\nsnap {snap['open']}\n"
                 f"key Esc\nwait 100\nsnap {snap['after']}\nkey Alt-X\n").expect(0)
    before, opened, after = (rows(snap[k]) for k in ("before", "open", "after"))
    check(opened != before, "F1 showed nothing")
    check(after == before, "ESC did not give the screen back")
    # The help window covers lines 48 to 303; the message box lines 104 to 127.
    changed = [y + 16 for y in range(424) if opened[y] != before[y]]
    window = changed[0] <= 60 and changed[-1] >= 290
    check(window == with_help_file, f"changed lines {changed[0]} to {changed[-1]}")


CASES = {
    "window": lambda s: f1_and_esc(s, True),
    "missing": lambda s: f1_and_esc(s, False),
}

if __name__ == "__main__":
    sys.exit(scenario.run_cases(CASES))
