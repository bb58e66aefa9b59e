#!/usr/bin/env python3
"""A paragraph of Hangul and English typed into KEVO under dospc --headless.

    typing_scenario.py --dist DIR --out DIR

The keys go through the PC's keyboard, KEVO's key reader, the two-set and
three-set layouts, the automaton and the editing commands; F2 saves the
document, whose bytes are then compared with the Johab text expected. The
last screen is kept as a PNG in --out. Exit status 0 passes, 77 skips.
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

# Keys as the script types them, and the text the document must then hold.
SCRIPT = """\
key Esc
type gksrmfrhk
key Shift-Space
type  English
key Shift-Space
type fmf gkaRp Tmqslek.
key Shift-Space
key Enter
key Tab
type Tab, 
key Alt-K
key Shift-Space
type mfs
key Shift-Space
type  marks.
key Enter
type Over
key Home
key Ins
type ov
key F2
key Enter
wait 100
snap {snap}
"""
# Enter indents the third line like the second; "ov" then overwrites two of those spaces.
EXPECTED = "한글과 English를 함께 씁니다.\r\n        Tab, 한 marks.\r\nov      Over"


def johab(text):
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", "JOHAB"], input=text.encode(),
                          capture_output=True, check=True).stdout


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
        os.makedirs(opts.out, exist_ok=True)
        snap = os.path.join(opts.out, "typed_in_kevo.png")
        script = os.path.join(tmp, "keys.txt")
        with open(script, "w") as f:
            f.write(SCRIPT.format(snap=snap))
        run = subprocess.run([os.path.join(opts.dist, "dospc"), "--headless", "--script", script,
                              "--drive", f"Z={prog}", "--drive", f"C={start}", "Z:\\KEVO.EXE"],
                             cwd=start, capture_output=True, timeout=60)
        saved = os.path.join(start, "NONAME.HAN")
        if not os.path.exists(saved):
            print("no document was saved; dospc said:\n" + run.stderr.decode(errors="replace")[-2000:])
            return 1
        got = open(saved, "rb").read()
        want = johab(EXPECTED)
        if got != want:
            print(f"document bytes differ:\n got  {got!r}\n want {want!r}")
            return 1
        if not os.path.exists(snap):
            print("no snapshot")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
