#!/usr/bin/env python3
"""A paragraph of Hangul and English typed into KEVO under dospc --headless.

    typing_scenario.py --list | CASE --dist DIR --fixtures DIR --fonts DIR --snapshots DIR

The keys go through the PC's keyboard, KEVO's key reader, the two-set and
three-set layouts, the automaton and the editing commands; F2 saves the
document, whose bytes are then compared with the Johab text expected. The
last screen is kept as a PNG in --snapshots. A second case types Hangul in
overwrite mode at the end of the text and compares the saved bytes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import scenario  # noqa: E402
from scenario import check, johab  # noqa: E402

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


def type_a_paragraph(s):
    # VGA, extension HAN, tab size 8, two-set layout, marks shown.
    s.program_dir(config=scenario.config_file(tab=8, marks=1))
    snap = os.path.join(s.opts.snapshots, "typed_in_kevo.png")
    s.run(script=SCRIPT.format(snap=snap) + "key Alt-X\n").expect(0)
    saved = os.path.join(s.c, "NONAME.HAN")
    check(os.path.exists(saved), "no document was saved")
    got, want = open(saved, "rb").read(), johab(EXPECTED)
    check(got == want, f"document bytes differ:\n got  {got!r}\n want {want!r}")
    check(os.path.exists(snap), "no snapshot")


# Overwrite mode at the end of the text: every syllable takes exactly its two bytes.
OVERWRITE_SCRIPT = """\
key Esc
key Ins
type frkrk
key Alt-K
type kf
key F2
key Enter
wait 100
"""
OVERWRITE_EXPECTED = bytes.fromhex("9C41 8861 8861 8861")


def overwrite_at_the_end(s):
    s.program_dir(config=scenario.config_file(tab=8, marks=1))
    s.run(script=OVERWRITE_SCRIPT + "key Alt-X\n").expect(0)
    saved = os.path.join(s.c, "NONAME.HAN")
    got = open(saved, "rb").read() if os.path.exists(saved) else None
    check(got == OVERWRITE_EXPECTED, f"document bytes: got {got!r}, want {OVERWRITE_EXPECTED!r}")


# Leaves the editor without saving: Alt-X, then No to the question about the changes.
QUIT_UNSAVED = "key Alt-X\nkey Right\nkey Enter\n"


def read(path):
    check(os.path.exists(path), f"no snapshot {path}")
    with open(path, "rb") as f:
        return f.read()


def snapshots_keep_up_with_the_clock_on(s):
    """With the status-line clock on, the snapshot after each key shows what that
    key drew: a second snapshot at the next key wait shows nothing new."""
    s.program_dir(config=scenario.config_file(clock=1))
    shots = {}
    # English "ab", then the Hangul syllable 가 composed from two keys.
    script = "key Shift-Space\n"
    for key in ("a", "b", "Shift-Space", "r", "k"):
        if key == "Shift-Space":
            script += f"key {key}\n"
            continue
        shots[key] = [os.path.join(s.opts.snapshots, f"clock_on_{key}_{n}.png") for n in (1, 2)]
        script += f"type {key}\nsnap {shots[key][0]}\nsnap {shots[key][1]}\n"
    s.run(args=["NEW.HAN"], script=script + QUIT_UNSAVED).expect(0)
    for key, (first, again) in shots.items():
        check(read(first) == read(again), f"the snapshot after {key!r} was taken before its screen was drawn")
    pictures = [read(again) for _, again in shots.values()]
    check(len(set(pictures)) == len(pictures), "a key changed nothing on the screen")


def first_snapshot_shows_the_document(s):
    """Started with a document, a script whose first step is a snapshot sees the
    document drawn, not the empty window before it."""
    s.program_dir()
    shots = {}
    for name, text in (("letter", b"Dear reader,\r\nthe second line.\r\n"), ("other", b"Another text.\r\n")):
        s.write(s.c, "LETTER.HAN", text)
        shots[name] = [os.path.join(s.opts.snapshots, f"first_step_{name}_{n}.png") for n in (1, 2)]
        s.run(args=["LETTER.HAN"], script=f"snap {shots[name][0]}\nsnap {shots[name][1]}\nkey Alt-X\n").expect(0)
    letter, again = (read(p) for p in shots["letter"])
    check(letter == again, "the first snapshot was taken before the document was drawn")
    check(letter != read(shots["other"][0]), "the first snapshot shows no text of the document")


CASES = {"type_a_paragraph": type_a_paragraph,
         "overwrite_at_the_end": overwrite_at_the_end,
         "snapshots_keep_up_with_the_clock_on": snapshots_keep_up_with_the_clock_on,
         "first_snapshot_shows_the_document": first_snapshot_shows_the_document}

if __name__ == "__main__":
    sys.exit(scenario.run_cases(CASES, snapshots=True))
