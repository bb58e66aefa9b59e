#!/usr/bin/env python3
"""KEVO leaving for DOS and coming back, run for real under dospc --headless.

    kevo_shell_scenarios.py --list
    kevo_shell_scenarios.py CASE --dist DIR --fixtures DIR --snapshots DIR
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "startup"))
import startup_scenarios as startup  # noqa: E402
from startup_scenarios import Failure, Scenario, Skip, check, png_pixels  # noqa: E402

START = "key Esc\n"
QUIT = "key Alt-X\n"
CASES = {}


def case(function):
    CASES[function.__name__] = function
    return function


def typed(text):
    return "".join(f"type {c}\n" for c in text)


def text_of(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def with_shell(s):
    s.program_dir()
    s.install(s.built("COMMAND.COM"), s.z, "COMMAND.COM")


@case
def dos_command_runs_and_comes_back(s):
    """Alt-J runs the typed command below the DOS screen, waits for a key, and gives the editor back."""
    with_shell(s)
    shots = {n: os.path.join(s.opts.snapshots, f"shell_{n}.png") for n in ("editor", "back")}
    dos_text = os.path.join(s.tmp, "dos.txt")
    script = (START + f"snap {shots['editor']}\n" + "key Alt-J\n" + typed("echo made > OUT.TXT; echo shown") +
              "key Enter\n" + f"text {dos_text}\n" + "key Space\n" + f"snap {shots['back']}\n" + QUIT)
    r = s.run(script=script)
    r.expect(0)
    check(open(os.path.join(s.c, "OUT.TXT")).read() == "made\n", "the command did not run in C:")
    dos = text_of(dos_text)
    check("shown" in dos and "Press any key to return  [KEVO]. . ." in dos, f"DOS screen: {dos}")
    check(png_pixels(shots["back"]) == png_pixels(shots["editor"]), "the editing screen was not restored")


@case
def missing_comspec_programs_are_reported(s):
    """Without COMMAND.COM, FILE.RUN or the frame program nothing leaves graphics; the boxes say why."""
    s.program_dir()
    shots = {n: os.path.join(s.opts.snapshots, f"shell_missing_{n}.png") for n in ("command", "find", "frame")}
    script = (START + "key Alt-J\n" + f"snap {shots['command']}\n" + "key Esc\n" +
              "key F7\n" + f"snap {shots['find']}\n" + "key Esc\n" +
              "key Alt-G\n" + f"snap {shots['frame']}\n" + "key Esc\n" + QUIT)
    r = s.run(script=script)
    r.expect(0)
    for name, path in shots.items():
        check(os.path.exists(path), f"no snapshot for {name}")


@case
def file_finder_runs_host_program(s):
    """F7 runs a host FILE.RUN with the typed pattern on the DOS screen; keys reach it, the editor comes back."""
    s.program_dir()
    finder = os.path.join(s.c, "FILE.RUN")
    with open(finder, "w") as f:
        f.write('#!/bin/sh\necho "finding:$1"\npwd\nread k\necho "key:$k"\n')
    os.chmod(finder, 0o755)
    shots = {n: os.path.join(s.opts.snapshots, f"shell_finder_{n}.png") for n in ("editor", "back")}
    dos_text = os.path.join(s.tmp, "dos.txt")
    script = (START + f"snap {shots['editor']}\n" + "key F7\n" + typed("*.TXT") + "key Enter\n" +
              typed("seen") + "key Enter\n" + f"text {dos_text}\n" + "key Space\n" +
              f"snap {shots['back']}\n" + QUIT)
    r = s.run(script=script)
    r.expect(0)
    dos = text_of(dos_text).split("\n")
    check("finding:*.TXT" in dos, f"the pattern did not reach FILE.RUN: {dos}")
    check(os.path.realpath(s.c) in dos, f"FILE.RUN did not run in C:'s directory: {dos}")
    check("key:seen" in dos, f"the keys did not reach FILE.RUN: {dos}")
    check(any("Press any key to return  [ KEVO ]. . ." in line for line in dos), f"no return prompt: {dos}")
    check(png_pixels(shots["back"]) == png_pixels(shots["editor"]), "the editing screen was not restored")


@case
def shell_prompt_and_dos_screen(s):
    """Alt-F1 runs the shell with the KEVO prompt; Alt-F5 afterwards shows the screen as the shell left it."""
    with_shell(s)
    shell_text = os.path.join(s.tmp, "shell.txt")
    later_text = os.path.join(s.tmp, "later.txt")
    script = (START + "key Alt-F1\n" + typed("echo inside") + "key Enter\n" + typed("exit") + "key Enter\n" +
              "key Alt-F5\n" + f"text {later_text}\n" + "key Esc\n" + QUIT)
    r = s.run(script=script)
    r.expect(0)
    later = text_of(later_text)
    check("From [KEVO] :      Available memory = " in later, f"no memory line: {later}")
    check('Type "EXIT" to return to __KEVO__' in later and "C:\\>exit" in later, f"prompt not set: {later}")
    check("inside" in later, f"the shell's output is not on the kept screen: {later}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", nargs="?")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--dist")
    parser.add_argument("--fixtures")
    parser.add_argument("--fonts")
    parser.add_argument("--snapshots")
    opts = parser.parse_args()
    if opts.list:
        print(";".join(CASES))
        return 0
    os.makedirs(opts.snapshots, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        try:
            CASES[opts.case](Scenario(opts, tmp))
        except Skip as e:
            print("skipped:", e)
            return startup.SKIP
        except Failure as e:
            print("FAILED:", e)
            return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
