#!/usr/bin/env python3
"""Undo and redo in KEVO itself under dospc --headless.

    undo_scenario.py --list | CASE --dist DIR --fixtures DIR --fonts DIR --snapshots DIR

A document is changed by typing runs and Enter, two changes are taken back
with Alt-U and one made again with Alt-R; F2 saves, and the saved bytes show
what the log of the running program did.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from scenario import check, run_cases  # noqa: E402

# " added" and "more" are typing runs, Enter a change between them.
SCRIPT = """\
key Shift-Space
key Ctrl-PgDn
type  added
key Enter
type more
key Alt-U
key Alt-U
key Alt-R
key F2
wait 100
snap {snap}
key Alt-X
"""


def undo_and_redo_in_the_program(s):
    s.program_dir()
    s.write(s.c, "LETTER.HAN", b"memo")
    snap = os.path.join(s.opts.snapshots, "undone_in_kevo.png")
    s.run(args=["LETTER.HAN"], script=SCRIPT.format(snap=snap)).expect(0)
    saved = open(os.path.join(s.c, "LETTER.HAN"), "rb").read()
    check(saved == b"memo added\r\n", f"saved {saved!r}, want b'memo added\\r\\n'")
    check(os.path.exists(snap), "no snapshot")


CASES = {"undo_and_redo_in_the_program": undo_and_redo_in_the_program}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, snapshots=True))
