#!/usr/bin/env python3
"""Block commands in KEVO under dospc --headless.

    blocks_scenario.py --list | CASE --dist DIR --fixtures DIR --fonts DIR --snapshots DIR

Marks a line with ^K B and ^K K, writes it to a file with ^K W, moves it to
the end with ^K V, reads a file in at the cursor with ^K R (it becomes the
block), copies that block to the text start with ^K C and saves. The saved
document and the block file are compared with the bytes expected; the screen
with the copied block highlighted is compared with its golden picture.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import scenario  # noqa: E402
from scenario import check  # noqa: E402

SCRIPT = """\
key Esc
key Shift-Space
type one
key Enter
type two
key Enter
type three
key Ctrl-PgUp
key Ctrl-K
type b
key Down
key Ctrl-K
type k
key Ctrl-K
type w
type PART.TXT
key Enter
key Ctrl-PgDn
key Enter
key Ctrl-K
type v
key Ctrl-K
type r
type ADD.TXT
key Enter
key Ctrl-PgUp
key Ctrl-K
key Ctrl-C
wait 100
snap {snap}
key F2
key Enter
wait 100
"""
ADDED = b"added\r\n"
EXPECTED = b"added\r\ntwo\r\nthree\r\nadded\r\none\r\n"
BLOCK_FILE = b"one\r\n"




def mark_write_move_read_copy(s):
    # VGA, extension HAN, tab size 8, two-set layout, marks shown.
    s.program_dir(config=scenario.config_file(tab=8, marks=1))
    s.write(s.c, "ADD.TXT", ADDED)
    snap = os.path.join(s.opts.snapshots, "copied_block.png")
    s.run(script=SCRIPT.format(snap=snap) + "key Alt-X\n").expect(0)
    for name, want in (("NONAME.HAN", EXPECTED), ("PART.TXT", BLOCK_FILE)):
        path = os.path.join(s.c, name)
        got = open(path, "rb").read() if os.path.exists(path) else None
        check(got == want, f"{name}: got {got!r}, want {want!r}")
    # The copied block highlighted at the start of the text.
    scenario.expect_golden(snap, os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden", "copied_block.png"))


CASES = {"mark_write_move_read_copy": mark_write_move_read_copy}

if __name__ == "__main__":
    sys.exit(scenario.run_cases(CASES, snapshots=True))
