#!/usr/bin/env python3
"""Block commands in KEVO under dospc --headless.

    blocks_scenario.py --dist DIR --out DIR

Marks a line with ^K B and ^K K, writes it to a file with ^K W, moves it to
the end with ^K V, reads a file in at the cursor with ^K R (it becomes the
block), copies that block to the text start with ^K C and saves. The saved
document and the block file are compared with the bytes expected; the screen
with the copied block highlighted is kept as a PNG in --out. Exit status 0
passes, 77 skips.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SKIP = 77
HEADER = b"[KEVO] Configuration file.  Ver 2.1 "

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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--out", required=True)
    opts = parser.parse_args()
    for name in ("dospc", "KEVO.EXE", "KEVO.FNT"):
        if not os.path.exists(os.path.join(opts.dist, name)):
            print(f"{name} is not built")
            return SKIP
    with tempfile.TemporaryDirectory() as tmp:
        prog, start = os.path.join(tmp, "prog"), os.path.join(tmp, "start")
        os.makedirs(prog)
        os.makedirs(start)
        for name in os.listdir(opts.dist):
            if name.isupper() or name.endswith(".hlp"):
                shutil.copy(os.path.join(opts.dist, name), prog)
        # VGA, extension HAN, tab size 8, two-set layout, marks shown.
        record = struct.pack("<H4sH13s9H", 2, b"HAN", 8, b"", 0, 0, 0, 0, 0, 0, 1, 0, 0)
        with open(os.path.join(prog, "KEVO.CNF"), "wb") as f:
            f.write(HEADER + b"\x1a" + record)
        with open(os.path.join(start, "ADD.TXT"), "wb") as f:
            f.write(ADDED)
        os.makedirs(opts.out, exist_ok=True)
        snap = os.path.join(opts.out, "copied_block.png")
        script = os.path.join(tmp, "keys.txt")
        with open(script, "w") as f:
            f.write(SCRIPT.format(snap=snap))
        run = subprocess.run([os.path.join(opts.dist, "dospc"), "--headless", "--script", script,
                              "--drive", f"Z={prog}", "--drive", f"C={start}", "Z:\\KEVO.EXE"],
                             cwd=start, capture_output=True, timeout=60)
        failed = False
        for name, want in (("NONAME.HAN", EXPECTED), ("PART.TXT", BLOCK_FILE)):
            path = os.path.join(start, name)
            got = open(path, "rb").read() if os.path.exists(path) else None
            if got != want:
                print(f"{name}:\n got  {got!r}\n want {want!r}")
                failed = True
        if failed:
            print("files in C: " + ", ".join(sorted(os.listdir(start))))
            print("dospc said:\n" + run.stderr.decode(errors="replace")[-2000:])
            return 1
        if not os.path.exists(snap):
            print("no snapshot")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
