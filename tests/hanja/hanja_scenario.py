#!/usr/bin/env python3
"""F9 in KEVO under dospc --headless, with and without the Hanja dictionary.

    hanja_scenario.py --dist DIR --out DIR

Hangul is typed, F9 converts syllables through the picker (the dictionary
and the Hanja font as the start-up loads them), F2 saves; the saved bytes are
compared with the Johab text expected. Without KEVO.DIC, F9 only steps right.
The picker's screen is kept as a PNG in --out. Exit status 0 passes, 77 skips.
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

# 한 and 글 take the first Hanja of their lists, on which the picker opens;
# 다 keeps itself (the first entry, Home in the grid). The 글 of the list is
# the compatibility ideograph U+F909, the code of that reading.
WITH_DICTIONARY = """\
key Esc
type gksrmfek
key Home
key F9
snap {snap}
key Enter
key F9
key Enter
key F9
key Home
key Enter
key F2
key Enter
wait 100
"""
# Without the dictionary F9 opens nothing: it walks right, and 1 lands at the end.
WITHOUT_DICTIONARY = """\
key Esc
type gksrmfek
key Home
key F9
key F9
key F9
type 1
key F2
key Enter
wait 100
"""
CASES = [
    ("with_dictionary", WITH_DICTIONARY, True, "寒\uf909다"),
    ("without_dictionary", WITHOUT_DICTIONARY, False, "한글다1"),
]


def johab(text):
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", "JOHAB"], input=text.encode(),
                          capture_output=True, check=True).stdout


def run_case(opts, name, script_text, dictionary, expected):
    with tempfile.TemporaryDirectory() as tmp:
        prog, start = os.path.join(tmp, "prog"), os.path.join(tmp, "start")
        os.makedirs(prog)
        os.makedirs(start)
        for entry in os.listdir(opts.dist):
            if entry.isupper() and (dictionary or entry != "KEVO.DIC"):
                shutil.copy(os.path.join(opts.dist, entry), prog)
        # VGA, extension HAN, tab size 8, two-set layout.
        record = struct.pack("<H4sH13s9H", 2, b"HAN", 8, b"", 0, 0, 0, 0, 0, 0, 1, 0, 0)
        with open(os.path.join(prog, "KEVO.CNF"), "wb") as f:
            f.write(HEADER + b"\x1a" + record)
        os.makedirs(opts.out, exist_ok=True)
        snap = os.path.join(opts.out, f"hanja_{name}.png")
        script = os.path.join(tmp, "keys.txt")
        with open(script, "w") as f:
            f.write(script_text.format(snap=snap))
        run = subprocess.run([os.path.join(opts.dist, "dospc"), "--headless", "--script", script,
                              "--drive", f"Z={prog}", "--drive", f"C={start}", "Z:\\KEVO.EXE"],
                             cwd=start, capture_output=True, timeout=60)
        saved = os.path.join(start, "NONAME.HAN")
        if not os.path.exists(saved):
            print(f"{name}: no document was saved; dospc said:\n" + run.stderr.decode(errors="replace")[-2000:])
            return False
        got, want = open(saved, "rb").read(), johab(expected)
        if got != want:
            print(f"{name}: document bytes differ:\n got  {got!r}\n want {want!r}")
            return False
        if "{snap}" in script_text and not os.path.exists(snap):
            print(f"{name}: no snapshot")
            return False
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--out", required=True)
    opts = parser.parse_args()
    opts.dist, opts.out = os.path.abspath(opts.dist), os.path.abspath(opts.out)
    for name in ("dospc", "KEVO.EXE", "KEVO.FNT", "KEVOHJ.FNT", "KEVO.DIC"):
        if not os.path.exists(os.path.join(opts.dist, name)):
            print(f"{name} is not built")
            return SKIP
    ok = [run_case(opts, *case) for case in CASES]
    return 0 if all(ok) else 1


if __name__ == "__main__":
    sys.exit(main())
