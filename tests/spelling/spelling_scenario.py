#!/usr/bin/env python3
"""Alt-Q in KEVO itself under dospc --headless, with the host's dictionary.

    spelling_scenario.py --list | CASE --dist DIR --fixtures DIR --fonts DIR --snapshots DIR

The misspelt word of a short Korean document is replaced by the first
suggestion of the picker; F2 saves, and the saved bytes are compared.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from scenario import check, johab, run_cases  # noqa: E402

# Skip and ignore come first in the picker; the end of the text is a message box.
SCRIPT = """\
key Alt-Q
wait 100
snap {snap}
key Right
key Right
key Enter
key Esc
key F2
wait 100
key Alt-X
"""


def a_suggestion_replaces_the_word(s):
    s.program_dir()
    s.write(s.c, "NOTE.HAN", johab("오늘은 설겆이 합시다."))
    snap = os.path.join(s.opts.snapshots, "spelling_in_kevo.png")
    s.run(args=["NOTE.HAN"], script=SCRIPT.format(snap=snap)).expect(0)
    saved = open(os.path.join(s.c, "NOTE.HAN"), "rb").read()
    want = johab("오늘은 설거지 합시다.")
    check(saved == want, f"saved {saved!r}, want {want!r}")


CASES = {"a_suggestion_replaces_the_word": a_suggestion_replaces_the_word}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, snapshots=True))
