#!/usr/bin/env python3
"""F1 in the real program under dospc --headless: the help window opens from
kevo.hlp in the program directory and the screen comes back after ESC; without
the file only a message box appears.

    help_scenario.py CASE --dist DIR          (CASE: window, missing)
Exit status 0 passes, 77 skips (a program of the build is not there yet).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "startup"))
from startup_scenarios import config_file  # noqa: E402

SKIP = 77
PROGRAMS = ("KEVO.EXE", "KEVO.FNT", "KEVOHJ.FNT", "KEVO.DIC")


def picture(png):
    """The screen between the cursor's row and the status line (whose clock
    moves) as raw bytes, one a dot."""
    return subprocess.run(["convert", png, "-crop", "640x424+0+16", "gray:-"],
                          capture_output=True, check=True).stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=("window", "missing"))
    parser.add_argument("--dist", required=True)
    opts = parser.parse_args()
    opts.dist = os.path.abspath(opts.dist)
    needed = ["dospc", *PROGRAMS] + (["kevo.hlp"] if opts.case == "window" else [])
    for name in needed:
        if not os.path.exists(os.path.join(opts.dist, name)):
            print(f"{name} is not built yet")
            return SKIP
    if not shutil.which("convert"):
        print("convert (imagemagick) is missing")
        return SKIP
    with tempfile.TemporaryDirectory() as tmp:
        z, c = os.path.join(tmp, "z"), os.path.join(tmp, "c")
        os.makedirs(z)
        os.makedirs(c)
        for name in needed[1:]:
            shutil.copy(os.path.join(opts.dist, name), z)
        with open(os.path.join(z, "KEVO.CNF"), "wb") as f:
            f.write(config_file())
        snap = {k: os.path.join(tmp, k + ".png") for k in ("before", "open", "after")}
        script = os.path.join(tmp, "run.script")
        with open(script, "w") as f:
            f.write("key Esc\nwait 100\n"
                    f"snap {snap['before']}\nkey F1\nsnap {snap['open']}\n"
                    f"key Esc\nwait 100\nsnap {snap['after']}\nkey Alt-X\n")
        done = subprocess.run([os.path.join(opts.dist, "dospc"), "--headless", "--script", script,
                               "--drive", "C=" + c, "--drive", "Z=" + z, "Z:\\KEVO.EXE"],
                              cwd=tmp, capture_output=True, timeout=50)
        if done.returncode != 0:
            print(f"KEVO ended with status {done.returncode}")
            return 1
        before, opened, after = (picture(snap[k]) for k in ("before", "open", "after"))
        if opened == before:
            print("F1 showed nothing")
            return 1
        if after != before:
            print("ESC did not give the screen back")
            return 1
        # The help window covers lines 48 to 303; the message box lines 104 to 127.
        changed = [y + 16 for y in range(424) if opened[640 * y:640 * (y + 1)] != before[640 * y:640 * (y + 1)]]
        window = changed[0] <= 60 and changed[-1] >= 290
        if (opts.case == "window") != window:
            print(f"changed lines {changed[0]} to {changed[-1]}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
