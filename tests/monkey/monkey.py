#!/usr/bin/env python3
"""Random key streams through the whole editor: KEVO.EXE under dospc --headless.

    monkey.py --dist DIR [--runs N] [--first SEED] [--keys K] [--shrink]
    monkey.py --dist DIR --replay FILE      (a key list, one script line each;
                                             "# layout 1" for the three-set layout,
                                             "# full document" to start near the limit)

Each run types K random keys from its seed (text in both input modes and both
layouts, Enter, Backspace, Ins, blocks, search and replace, Hanja, line
drawing, windows, the calculator, menus, macros, the clipboard; never the keys that start
host programs or files of the user), then saves: ^K W of the block, F2, and
Alt-X answering every question. The run passes when dospc ends with status 0
and every file written is valid Johab with CR LF line ends and no NUL. A
failing seed is shrunk (--shrink) to a short key list that still fails the
same way; kept as regressions/NAME.keys, it becomes a test of its own.
"""
import argparse
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HEADER = b"[KEVO] Configuration file.  Ver 2.1 \x1a"
PROGRAM_FILES = ["KEVO.EXE", "KEVO.FNT", "KEVOHJ.FNT", "KEVO.DIC", "kevo.hlp",
                 "english.prf", "hanja.prf", "but1han.prf", "but2han.prf", "handhan.prf"]
DOCUMENT = b"first line\r\n\x88\x61\x8b\x41 two\r\n\r\nlast"
# Every third seed starts with a document a few bytes short of the editor's
# 65500, so that typing meets the full buffer.
FULL_LINE = b"full \x88\x61\x8b\x41 \xd4\xb3 text line\r\n"
FULL_DOCUMENT = (FULL_LINE * (65480 // len(FULL_LINE)))

# Saving everything: ^K W of the block (ESC closes the box when there is none),
# F2 (a name for an untitled document), then Alt-X: Enter takes "yes" in each
# question, and an untitled document gets a name. Steps left over once KEVO has
# ended are not used.
EPILOGUE = ["key Esc"] * 4 + [
    "key Ctrl-K", "type w", "type BLOCK.TXT", "key Enter", "key Esc", "key Esc",
    "key F2", "type ACTIVE.HAN", "key Enter", "key Esc", "key Esc",
    "key Alt-X", "key Enter", "type SECOND.HAN", "key Enter", "key Enter", "type THIRD.HAN", "key Enter",
] + ["key Enter", "key Esc", "key Alt-X", "key Enter", "key Enter"] * 8

LETTERS = "abcdefghijklmnopqrstuvwxyz"
TEXT = LETTERS + LETTERS.upper() + "0123456789 ,.;'-=[]/"
# UTF-8 the clipboard may hold: Hangul, Hanja, box lines, line ends, a character
# with no Johab code, a long line.
CLIPBOARD_PIECES = ["한글 ", "paste ", "\\n", "漢字", "─┼─", "😀", "é", "  ", "가" * 60, "\\\\"]
MOVES = ["Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "Ctrl-Left",
         "Ctrl-Right", "Ctrl-Home", "Ctrl-End", "Ctrl-PgUp", "Ctrl-PgDn"]


def typed(rng, n):
    return ["type " + rng.choice(TEXT) for _ in range(n)]


def field(rng, n):
    """A short text for a prompt: letters and a backquote now and then."""
    return ["type " + rng.choice(LETTERS + "`") for _ in range(rng.randint(1, n))]


def action(rng):
    """One random action as script lines."""
    r = rng.random()
    if r < 0.30:
        return typed(rng, rng.randint(1, 12))
    if r < 0.45:
        return ["key " + rng.choice(MOVES)]
    if r < 0.55:
        return ["key " + rng.choice(["Enter", "Backspace", "Del", "Ins", "Tab", "Shift-Tab",
                                     "Shift-Space", "Alt-K", "Ctrl-T", "Ctrl-Y"])]
    if r < 0.62:   # blocks
        k = rng.choice(["b", "k", "c", "v", "y", "h"])
        return ["key Ctrl-K", "type " + k] if rng.random() < 0.8 else ["key Ctrl-Q", "type " + rng.choice("bky")]
    if r < 0.66:   # find
        return ["key Ctrl-Q", "type f"] + field(rng, 3) + ["key Enter"] + \
            [f"type {c}" for c in rng.sample("BUW", rng.randint(0, 2))] + ["key Enter", "key Esc"]
    if r < 0.69:   # find and replace
        return ["key Ctrl-Q", "type a"] + field(rng, 3) + ["key Enter"] + field(rng, 4) + \
            ["key Enter"] + [f"type {c}" for c in rng.choice(["GN", "N", "GNU", "NW", ""])] + \
            ["key Enter", "type y", "type n", "key Esc"]
    if r < 0.71:
        return ["key Ctrl-L", "key Esc"]
    if r < 0.74:   # Hanja
        return ["key F9"] + rng.choice([["key Enter"], ["key Right", "key Enter"], ["key Esc"]])
    if r < 0.78:   # line drawing
        keys = ["key Alt-L"]
        for _ in range(rng.randint(1, 10)):
            keys.append("key " + rng.choice(["Left", "Right", "Up", "Down", "Space", "1", "2", "3", "4"]))
        return keys + ["key Esc"]
    if r < 0.81:   # windows
        return ["key " + rng.choice(["Alt-O", "Alt-S", "Alt-S", "Alt-O"])] + \
            rng.choice([[], ["type n"], ["key Esc"]])
    if r < 0.83:
        return ["key Ctrl-J"] + ["key " + rng.choice(["Left", "Right", "Space"]) for _ in range(3)] + \
            ["key " + rng.choice(["Enter", "Esc"])]
    if r < 0.86:   # calculator
        expr = "".join(rng.choice("0123456789+-*/^()") for _ in range(rng.randint(1, 10)))
        return ["key Alt-C"] + [f"type {c}" for c in expr] + ["key Enter", "key Esc", "key Esc"]
    if r < 0.90:   # menus: walk and leave
        return ["key " + rng.choice(["F10", "Alt-F", "Alt-E", "Alt-B"])] + \
            ["key " + rng.choice(["Left", "Right", "Up", "Down"]) for _ in range(rng.randint(0, 4))] + \
            ["key Esc", "key Esc"]
    if r < 0.92:   # a macro: record a few keys, then play one back
        slot = rng.choice("12345")
        return ["key Alt-B", f"key Alt-{slot}"] + typed(rng, 3) + ["key Alt-B", f"key Alt-{slot}"]
    if r < 0.94:
        return ["key " + rng.choice(["F1", "F8", "Alt-I"]), "key " + rng.choice(["Esc", "Enter", "Down"]), "key Esc"]
    if r < 0.96:
        return ["key F4", "type " + rng.choice("yn")]
    if r < 0.98:   # the desktop's clipboard: a paste (in the text or a prompt), a copy
        text = "".join(rng.choice(CLIPBOARD_PIECES) for _ in range(rng.randint(1, 6)))
        return [f"clipboard {text}", "key Shift-Ins"] if rng.random() < 0.7 else ["key Ctrl-Ins", "key Esc"]
    return ["key Esc"]


def key_stream(seed, count):
    rng = random.Random(seed)
    lines = []
    while len(lines) < count:
        lines += action(rng)
    return lines[:count]


def record(layout):
    # VGA, extension HAN, tab size 8, the frame program, then the nine settings.
    return struct.pack("<H4sH13s9H", 2, b"HAN", 8, b"LUMOK.EXE", 0, 0, 0, 0, 0, layout, 0, 0, 0)


# ---- the checks -----------------------------------------------------------------

# The editor's Johab: initial codes 0 to 23 (0 and 21 to 23 its archaic letters),
# the medial codes it has glyphs for (2 is the fill, 30 and 31 archaic), any final.
MEDIALS = {2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29, 30, 31}


def valid_pair(lead, trail):
    if trail <= 0x20:
        return False
    if lead == 0xD4 and trail >= 0x80:   # the special symbols, the box characters among them
        return True
    if lead >= 0xE0:                     # Hanja
        return 0x31 <= trail <= 0x7E or 0x91 <= trail <= 0xFE
    code = lead << 8 | trail
    return ((code >> 10) & 31) <= 23 and ((code >> 5) & 31) in MEDIALS


def johab_faults(data):
    """What makes `data` no valid Johab document: a list of texts, empty when valid."""
    faults = []
    i = 0
    while i < len(data):
        b = data[i]
        if b == 0:
            faults.append(f"NUL at {i}")
        elif b == 0x0D:
            if i + 1 >= len(data) or data[i + 1] != 0x0A:
                faults.append(f"CR without LF at {i}")
            else:
                i += 1
        elif b == 0x0A:
            faults.append(f"LF without CR at {i}")
        elif b >= 0x80:
            if i + 1 >= len(data) or not valid_pair(b, data[i + 1]):
                pair = data[i:i + 2].hex()
                faults.append(f"invalid 2-byte code {pair} at {i}")
            i += 1
        i += 1
        if len(faults) > 5:
            break
    return faults


class Run:
    def __init__(self, dist, tmp, layout, document=DOCUMENT):
        self.dist, self.tmp = dist, tmp
        self.z = os.path.join(tmp, "prog")
        self.c = os.path.join(tmp, "start")
        os.makedirs(self.z)
        os.makedirs(self.c)
        for name in PROGRAM_FILES:
            shutil.copy(os.path.join(dist, name), os.path.join(self.z, name))
        with open(os.path.join(self.z, "KEVO.CNF"), "wb") as f:
            f.write(HEADER + record(layout))
        with open(os.path.join(self.c, "DOC.HAN"), "wb") as f:
            f.write(document)

    def go(self, lines, timeout=600):
        script = os.path.join(self.tmp, "keys.script")
        # The text screen once the random keys are used up: the program ran them all.
        reached = os.path.join(self.tmp, "reached.txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(lines + [f"text {reached}"] + EPILOGUE) + "\n")
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", UBSAN_OPTIONS="print_stacktrace=1",
                   XDG_STATE_HOME=os.path.join(self.tmp, "state"))
        done = subprocess.run([os.path.join(self.dist, "dospc"), "--headless", "--script", script,
                               "--drive", "C=" + self.c, "--drive", "Z=" + self.z,
                               "--text-dump", os.path.join(self.tmp, "last.txt"),
                               "Z:\\KEVO.EXE", "DOC.HAN"],
                              cwd=self.tmp, capture_output=True, timeout=timeout, env=env)
        faults = []
        if done.returncode != 0:
            err = done.stderr.decode("latin-1")
            tail = "\n".join(l for l in err.splitlines() if "dospc" in l or "ERROR" in l or "runtime error" in l)
            faults.append(f"dospc ended with status {done.returncode}: {tail[-800:]}")
        if not os.path.exists(reached):
            faults.append("the program ended before its random keys were used up")
        for name in sorted(os.listdir(self.c)):
            path = os.path.join(self.c, name)
            if os.path.isfile(path) and not name.endswith(".BAK"):
                with open(path, "rb") as f:
                    for fault in johab_faults(f.read()):
                        faults.append(f"{name}: {fault}")
        return faults


def run_once(dist, seed, lines, layout):
    with tempfile.TemporaryDirectory(prefix="kevo-monkey-") as tmp:
        return Run(dist, tmp, layout, FULL_DOCUMENT if seed % 3 == 0 else DOCUMENT).go(lines)


def fault_kind(fault):
    """A fault without its places and codes, so that shrinking keeps to the same fault."""
    return re.sub(r"[0-9a-f]{4} at \d+|at \d+|/tmp/\S+", "", fault.split(":", 1)[-1])[:60]


def shrink(dist, seed, lines, layout, kind):
    """Drops chunks of the key list while the run still fails the same way."""
    chunk = max(1, len(lines) // 2)
    while chunk >= 1:
        i = 0
        while i < len(lines):
            trial = lines[:i] + lines[i + chunk:]
            faults = run_once(dist, seed, trial, layout) if trial else []
            if any(fault_kind(f) == kind for f in faults):
                lines = trial
            else:
                i += chunk
        chunk //= 2
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dist", required=True)
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--first", type=int, default=1)
    ap.add_argument("--keys", type=int, default=3000)
    ap.add_argument("--shrink", action="store_true")
    ap.add_argument("--replay")
    a = ap.parse_args()
    if a.replay:
        with open(a.replay) as f:
            text = [l.rstrip("\n") for l in f if l.strip()]
        layouts = [int(l.split()[2]) for l in text if l.startswith("# layout ")]
        lines = [l for l in text if not l.startswith("#")]
        full = any(l == "# full document" for l in text)
        faults = run_once(a.dist, 0 if full else 1, lines, layouts[0] if layouts else 0)
        for fault in faults:
            print("  " + fault)
        return 1 if faults else 0
    failed = 0
    for seed in range(a.first, a.first + a.runs):
        layout = seed % 2   # two-set and three-set in turn
        lines = key_stream(seed, a.keys)
        faults = run_once(a.dist, seed, lines, layout)
        print(f"seed {seed}: {len(lines)} key steps, layout {'three' if layout else 'two'}-set: "
              f"{'FAILED' if faults else 'ok'}", flush=True)
        if faults:
            failed += 1
            for fault in faults:
                print("  " + fault)
            if a.shrink:
                short = shrink(a.dist, seed, lines, layout, fault_kind(faults[0]))
                print(f"  shrunk to {len(short)} key steps (a key list for --replay):")
                print(f"    # layout {layout}")
                if seed % 3 == 0:
                    print("    # full document")
                for line in short:
                    print("    " + line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
