#!/usr/bin/env python3
"""F9 in KEVO under dospc --headless, with and without the Hanja dictionary.

    hanja_scenario.py --list | CASE --dist DIR --fixtures DIR --fonts DIR --snapshots DIR

Hangul is typed, F9 converts syllables through the picker (the dictionary
and the Hanja font as the start-up loads them), F2 saves; the saved bytes are
compared with the Johab text expected. Without KEVO.DIC, F9 only steps right.
The picker's screen is compared with its golden picture.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import scenario  # noqa: E402
from scenario import check, johab  # noqa: E402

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

def convert(s, name, script_text, dictionary, expected):
    # VGA, extension HAN, tab size 8, two-set layout, marks shown.
    s.program_dir(dictionary=dictionary, config=scenario.config_file(tab=8, marks=1))
    snap = os.path.join(s.opts.snapshots, f"hanja_{name}.png")
    s.run(script=script_text.format(snap=snap) + "key Alt-X\n").expect(0)
    saved = os.path.join(s.c, "NONAME.HAN")
    check(os.path.exists(saved), "no document was saved")
    got, want = open(saved, "rb").read(), johab(expected)
    check(got == want, f"document bytes differ:\n got  {got!r}\n want {want!r}")
    if "{snap}" in script_text:
        # The picker over the typed syllables, opened on the first Hanja of 한.
        scenario.expect_golden(snap, os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden", f"{name}.png"))


CASES = {
    "with_dictionary": lambda s: convert(s, "with_dictionary", WITH_DICTIONARY, True, "寒\uf909다"),
    "without_dictionary": lambda s: convert(s, "without_dictionary", WITHOUT_DICTIONARY, False, "한글다1"),
}

if __name__ == "__main__":
    sys.exit(scenario.run_cases(CASES, snapshots=True))
