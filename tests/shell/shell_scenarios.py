#!/usr/bin/env python3
"""COMMAND.COM run for real under dospc --headless.

    shell_scenarios.py --list
    shell_scenarios.py CASE --dist DIR --tools DIR

Each case runs in a fresh C: drive with a SUB directory; the text screen is
dumped at the end and checked with the exit status. Host programs (a #!
script, a host binary) are run through exec by WITHENV.EXE.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from scenario import case_table, check, run_cases, typed  # noqa: E402

CASES, case = case_table()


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
        self.lines = []
        if os.path.exists(dump):   # none when dospc could not start the program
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


def host_file(r, name, text, mode=0o755):
    path = os.path.join(r.c, "SUB", name)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)
    return path


def via_exec(r, program, *args, script=None):
    """Runs `program` through exec from a DOS program of ours."""
    return r("T:\\WITHENV.EXE", "X=1", program, *args, script=script)


@case
def host_script_runs_on_the_terminal(r):
    """Exec runs a #! script below the DOS screen, in the DOS directory, with its arguments, and keys reach it."""
    host_file(r, "HELLO.RUN", '#!/bin/sh\necho "args:$#:$1:$2"\npwd\nread k\necho "key:$k"\nexit 7\n')
    via_exec(r, "HELLO.RUN", "one", "two", script=typed("ok") + "key Enter\n")
    check(r.status == 7, f"status {r.status}, not the script's 7: {r.stderr}")
    check(r.lines[0].startswith("C:\\SUB>T:\\WITHENV.EXE"), f"the DOS screen was lost: {r.lines[0]!r}")
    check(r.lines[1] == "args:2:one:two", f"arguments not passed one by one: {r.screen()}")
    check(r.lines[2] == os.path.join(os.path.realpath(r.c), "SUB"), f"wrong directory: {r.screen()}")
    check("key:ok" in r.lines, f"the keys did not reach the script: {r.screen()}")


@case
def host_program_status_and_errors(r):
    """Exit status, 255 for a crash, a host binary without our marker, and error 11 for what cannot run."""
    host_file(r, "STATUS.RUN", '#!/bin/sh\nexit "$1"\n')
    host_file(r, "CRASH.RUN", "#!/bin/sh\nkill -SEGV $$\n")
    host_file(r, "PLAIN.RUN", "echo no interpreter line\n")
    host_file(r, "NOEXEC.RUN", "#!/bin/sh\nexit 0\n", mode=0o644)
    shutil.copy("/bin/echo", os.path.join(r.c, "SUB", "HOSTECHO"))
    cases = [  # program and arguments, status (WITHENV gives 200 + the DOS error), shown on screen
        (("STATUS.RUN", "0"), 0, None),
        (("STATUS.RUN", "42"), 42, None),
        (("CRASH.RUN",), 255, None),
        (("HOSTECHO", "from", "host"), 0, "from host"),
        (("PLAIN.RUN",), 211, None),
        (("NOEXEC.RUN",), 211, None),
        (("NOSUCH.RUN",), 202, None),
    ]
    for args, status, shown in cases:
        via_exec(r, *args)
        check(r.status == status, f"{args}: status {r.status}, not {status}: {r.stderr}")
        check(shown is None or r.lines[1] == shown, f"{args}: not shown: {r.screen()}")
        check(("crashed" in r.stderr) == (status == 255), f"{args}: crash report: {r.stderr}")


@case
def host_program_is_no_program_of_the_pc(r):
    """dospc itself does not start a host program as its DOS program."""
    host_file(r, "HELLO.RUN", "#!/bin/sh\necho hi\n")
    r("C:\\SUB\\HELLO.RUN")
    check(r.status != 0 and "not a program of this PC" in r.stderr, f"{r.status}: {r.stderr}")


def fresh_c_drive(opts, tmp):
    """The C: drive of a case: an empty folder with a SUB directory."""
    os.mkdir(os.path.join(tmp, "SUB"))
    return Run(opts, tmp)


if __name__ == "__main__":
    sys.exit(run_cases(CASES, options=("--dist", "--tools"), subject=fresh_c_drive))
