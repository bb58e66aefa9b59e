#!/usr/bin/env python3
"""COMMAND.COM run for real under dospc --headless.

    shell_scenarios.py --list
    shell_scenarios.py CASE --dist DIR --tools DIR

Each case runs in a fresh C: drive with a SUB directory; the text screen is
dumped at the end and checked with the exit status.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

CASES = {}


def case(function):
    CASES[function.__name__] = function
    return function


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def typed(text):
    return "".join(f"type {c}\n" for c in text)


class Run:
    def __init__(self, opts, c_drive):
        self.opts = opts
        self.c = c_drive

    def __call__(self, *program, script=None, cwd="C:\\SUB", timeout=30):
        dump = os.path.join(self.c, "screen.txt")
        cmd = [os.path.join(self.opts.dist, "dospc"), "--headless", "--drive", f"C={self.c}",
               "--drive", f"T={self.opts.tools}", "--cwd", cwd, "--text-dump", dump]
        if script is not None:
            path = os.path.join(self.c, "script.txt")
            with open(path, "w") as f:
                f.write(script)
            cmd += ["--script", path]
        start = time.monotonic()
        p = subprocess.run(cmd + list(program), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=timeout)
        self.seconds = time.monotonic() - start
        self.status = p.returncode
        with open(dump, encoding="utf-8") as f:
            self.lines = [line.rstrip() for line in f.read().split("\n")]
        self.stderr = p.stderr.decode(errors="replace")
        return self

    def screen(self):
        return "\n".join(self.lines).rstrip()


@case
def one_command_output_and_status(r):
    """/C runs through the host shell below the DOS screen and ends with its status."""
    r("Z:\\COMMAND.COM", "/c", "echo hello; exit 3")
    check(r.status == 3, f"status {r.status}, not the command's 3")
    check(r.lines[0] == 'C:\\SUB>Z:\\COMMAND.COM /c "echo hello; exit 3"', f"the DOS screen was lost: {r.lines[0]!r}")
    check(r.lines[1] == "hello", f"no output on the line below: {r.screen()}")


@case
def runs_in_host_directory_of_dos_directory(r):
    """The host shell starts where the current DOS drive and directory are on the host."""
    r("Z:\\COMMAND.COM", "/c", "pwd")
    check(r.status == 0, f"status {r.status}")
    check(r.lines[1] == os.path.join(os.path.realpath(r.c), "SUB"), f"wrong directory: {r.screen()}")


@case
def bad_commands_are_reported(r):
    """A command that does not exist, and a tail that is no /C command, give a message and a status."""
    r("Z:\\COMMAND.COM", "/c", "nosuchcommand")
    check(r.status == 127, f"status {r.status} for a missing command")
    check("nosuchcommand: not found" in r.screen(), f"no message: {r.screen()}")
    r("Z:\\COMMAND.COM", "/x")
    check(r.status == 1 and "Usage: COMMAND.COM [/C command]" in r.screen(), f"{r.status}: {r.screen()}")


@case
def keys_reach_the_command(r):
    """Typed keys go to the program, Backspace erasing as on a host terminal."""
    r("Z:\\COMMAND.COM", "/c", "read x; echo got:$x",
      script=typed("hix") + "key Backspace\n" + typed("!") + "key Enter\n")
    check(r.status == 0, f"status {r.status}")
    check("got:hi!" in r.lines, f"the keys did not arrive as typed: {r.screen()}")


@case
def ctrl_break_interrupts(r):
    """Ctrl-Break stops a command that would run for long, as Ctrl-C does on the host."""
    r("Z:\\COMMAND.COM", "/c", "sleep 20", script="key Ctrl-Break\n")
    check(r.status == 130, f"status {r.status}, not an interrupted command's 130")
    check(r.seconds < 10, f"took {r.seconds:.1f} s")


@case
def interactive_shell_until_exit(r):
    """COMMAND.COM alone runs a host shell with the DOS prompt; EXIT ends it with its status."""
    r("Z:\\COMMAND.COM", script=typed("exit") + "key Enter\n")
    check(r.status == 0, f"status {r.status}: {r.stderr}")
    check("C:\\SUB>exit" in r.lines, f"no DOS prompt before the command: {r.screen()}")
    r("Z:\\COMMAND.COM", script=typed("echo $((6*7)); exit 5") + "key Enter\n")
    check(r.status == 5 and "42" in r.lines, f"{r.status}: {r.screen()}")


@case
def prompt_variable_becomes_the_shell_prompt(r):
    """PROMPT of the DOS environment: its codes expanded, the rest shown literally."""
    r("T:\\WITHENV.EXE", "PROMPT=[$$HOME`x`]$_$p$g", "Z:\\COMMAND.COM", script=typed("exit") + "key Enter\n")
    check(r.status == 0, f"status {r.status}: {r.stderr}")
    at = r.lines.index("[$HOME`x`]") if "[$HOME`x`]" in r.lines else -1
    check(at > 0 and r.lines[at + 1] == "C:\\SUB>exit", f"prompt not shown as set: {r.screen()}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", nargs="?")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--dist")
    parser.add_argument("--tools")
    opts = parser.parse_args()
    if opts.list:
        print(";".join(CASES))
        return 0
    with tempfile.TemporaryDirectory() as c:
        os.mkdir(os.path.join(c, "SUB"))
        try:
            CASES[opts.case](Run(opts, c))
        except Failure as e:
            print(f"FAIL {opts.case}: {e}")
            return 1
    print(f"ok {opts.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
