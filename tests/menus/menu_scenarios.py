#!/usr/bin/env python3
"""The menu bar of KEVO, run for real under dospc --headless.

    menu_scenarios.py --list
    menu_scenarios.py CASE --dist DIR --fixtures DIR --fonts DIR --snapshots DIR

Runs use the start-up scenarios' program and starting directories. Exit
status 0 passes, 77 skips (a program of the build is not there yet).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import scenario  # noqa: E402
from scenario import QUIT, START, check, png_pixels, typed  # noqa: E402


CASES, case = scenario.case_table()


def read(path):
    with open(path, "rb") as f:
        return f.read()


@case
def load_edit_save_quit(s):
    """F3 opens the file menu on its load item and starts the prompt; F2 saves, Alt-X ends."""
    s.program_dir()
    s.write(s.c, "LETTER.HAN", b"hello")
    script = (START + "key F3\n" + typed("letter") + "key Enter\n" + "key Ctrl-PgDn\n" +
              "key Shift-Space\n" + typed("!") + "key F2\n" + QUIT)
    r = s.run(script=script)
    r.expect(0)
    check(read(os.path.join(s.c, "LETTER.HAN")) == b"hello!", "the edited letter was not saved")
    check(read(os.path.join(s.c, "LETTER.BAK")) == b"hello", "no backup of the old letter")


@case
def menu_open_and_closed(s):
    """F10 draws the bar and a menu over the editor; ESC gives the rows back."""
    s.program_dir()
    shots = {name: os.path.join(s.opts.snapshots, f"kevo_{name}.png") for name in ("editor", "menu", "closed")}
    script = (START + f"snap {shots['editor']}\n" + "key F10\n" + f"snap {shots['menu']}\n" + "key Esc\n" +
              f"snap {shots['closed']}\n" + QUIT)
    r = s.run(script=script)
    r.expect(0)
    editor, menu, closed = (png_pixels(shots[n]) for n in ("editor", "menu", "closed"))
    check(menu != editor, "F10 drew nothing")
    check(closed == editor, "the screen under the bar was not given back")


@case
def macro_from_the_menu(s):
    """The macro item of the special menu records after the bar has closed; Alt-1 plays it."""
    s.program_dir()
    script = (START + "key Shift-Space\n" + "key F10\n" + "type 3\n" + "key End\n" + "key Enter\n" +
              "key Alt-1\n" + typed("ab") + "key Alt-B\n" + "key Alt-1\n" + "key F2\n" + typed("mac") +
              "key Enter\n" + QUIT)
    r = s.run(script=script)
    r.expect(0)
    check(read(os.path.join(s.c, "MAC.HAN")) == b"abab", "the macro did not replay the two letters")


if __name__ == "__main__":
    sys.exit(scenario.run_cases(CASES, snapshots=True))
