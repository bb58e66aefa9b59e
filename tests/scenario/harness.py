"""The command line of a scenario file, its table of cases and the checks they fail by."""
import argparse
import os
import subprocess
import tempfile

SKIP = 77


class Skip(Exception):
    pass


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def case_table():
    """A scenario file's table of cases, and the decorator that enters a function in it by name."""
    cases = {}

    def case(function):
        cases[function.__name__] = function
        return function
    return cases, case


def typed(text):
    """Script lines that type `text` one character at a time."""
    return "".join(f"type {c}\n" for c in text)


def johab(text):
    """Text as the document stores it, made by the host's iconv."""
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", "JOHAB"], input=text.encode(),
                          capture_output=True, check=True).stdout


def tree_state(top):
    """Every path under `top` with its size and time: what a write would change."""
    state = []
    for root, dirs, files in os.walk(top):
        for name in sorted(dirs + files):
            st = os.lstat(os.path.join(root, name))
            state.append((os.path.relpath(os.path.join(root, name), top), st.st_size, st.st_mtime_ns))
    return sorted(state)



def run_cases(cases, snapshots=False, options=("--dist", "--fixtures", "--fonts"), subject=None):
    """The command line of a scenario file: --list, or one case by name. Each case
    gets subject(opts, tmp), by default a KEVO Scenario in a temporary folder."""
    if subject is None:
        from .kevo import Scenario  # kevo builds on this module
        subject = Scenario
    parser = argparse.ArgumentParser()
    parser.add_argument("case", nargs="?")
    parser.add_argument("--list", action="store_true")
    for option in options:
        parser.add_argument(option)
    if snapshots:
        parser.add_argument("--snapshots")
    opts = parser.parse_args()
    if opts.list:
        print(";".join(cases))
        return 0
    if snapshots:
        os.makedirs(opts.snapshots, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        try:
            cases[opts.case](subject(opts, tmp))
        except Skip as e:
            print("skipped:", e)
            return SKIP
        except Failure as e:
            print("FAILED:", e)
            return 1
    print("passed")
    return 0
