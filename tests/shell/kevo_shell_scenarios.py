#!/usr/bin/env python3
"""KEVO leaving for DOS and coming back, run for real under dospc --headless.

    kevo_shell_scenarios.py --list
    kevo_shell_scenarios.py CASE --dist DIR --fixtures DIR --snapshots DIR
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import scenario  # noqa: E402
from scenario import QUIT, START, Scenario, check, png_pixels, typed  # noqa: E402

CASES, case = scenario.case_table()


def text_of(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def golden(name):
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden", name)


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
    names = ("editor", "command", "find", "frame", "back")
    shots = {n: os.path.join(s.opts.snapshots, f"shell_missing_{n}.png") for n in names}
    tones = os.path.join(s.tmp, "tones.txt")
    script = (START + f"snap {shots['editor']}\n" + "key Alt-J\n" + f"snap {shots['command']}\n" + "key Esc\n" +
              "key F7\n" + f"snap {shots['find']}\n" + "key Esc\n" +
              "key Alt-G\n" + f"snap {shots['frame']}\n" + f"tones {tones}\n" + "key Esc\n" +
              "key Esc\n" + f"snap {shots['back']}\n" + QUIT)
    r = s.run(script=script)
    r.expect(0)
    # Each box in graphics, over the menu that stays open: the message of the program that is missing.
    for name in ("command", "find", "frame"):
        scenario.expect_golden(shots[name], golden(f"missing_{name}.png"))
    check(scenario.same_screen(shots["back"], shots["editor"]), "ESC did not close the menu over the editor")
    # Only the missing frame program beeps.
    check(scenario.error_beep_sounded(tones), f"no error beep for the frame program: {open(tones).read()!r}")
    check(open(tones).read().count(" 1568") == 1, f"more than one beep: {open(tones).read()!r}")


@case
def shell_asks_to_save_changes_first(s):
    """Alt-F1 with unsaved changes asks to save the document: yes saves and runs the shell, no only
    runs it, ESC runs nothing and gives the editor back."""
    document = b"abc\r\n"
    question = os.path.join(s.tmp, "question.png")
    # The question starts on yes; any other key than Enter or ESC moves the bar to no.
    no = "key Right\nkey Enter\n"
    for answer, keys in (("esc", "key Esc\n"), ("yes", "key Enter\n"), ("no", no)):
        sub = Scenario(s.opts, tempfile.mkdtemp(dir=s.tmp))
        with_shell(sub)
        sub.write(sub.c, "DOC.HAN", document)
        shots = {n: os.path.join(sub.tmp, f"{n}.png") for n in ("editor", "after")}
        shell = os.path.join(sub.tmp, "shell.txt")
        script = "type 1\n" + f"snap {shots['editor']}\n" + "key Alt-F1\n" + f"snap {question}\n" + keys
        if answer != "esc":
            script += f"text {shell}\n" + typed("exit") + "key Enter\n"
        # Quitting asks again while the change is unsaved.
        script += f"snap {shots['after']}\n" + "key Alt-X\n" + (no if answer != "yes" else "")
        r = sub.run(args=("DOC.HAN",), script=script)
        r.expect(0)
        saved = open(os.path.join(sub.c, "DOC.HAN"), "rb").read()
        check(saved == (b"1abc\r\n" if answer == "yes" else document), f"{answer}: DOC.HAN holds {saved!r}")
        check(os.path.exists(os.path.join(sub.c, "DOC.BAK")) == (answer == "yes"), f"{answer}: {os.listdir(sub.c)}")
        if answer == "esc":
            scenario.expect_golden(question, golden("save_question.png"))
            check(not any("From [KEVO]" in row for row in r.rows), f"the shell ran after ESC: {r.rows}")
        else:
            check("From [KEVO] :      Available memory = " in text_of(shell), f"{answer}: no shell: {text_of(shell)}")
        # Saving draws the name as unchanged; the rest of the editing screen is as it was.
        lines = range(0, 464) if answer == "yes" else None
        check(scenario.same_screen(shots["after"], shots["editor"], lines), f"{answer}: the editor did not come back")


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
    shots = {n: os.path.join(s.tmp, f"{n}.png") for n in ("editor", "back")}
    script = (START + f"snap {shots['editor']}\n" + "key Alt-F1\n" + typed("echo inside") + "key Enter\n" +
              typed("exit") + "key Enter\n" + "key Alt-F5\n" + f"text {later_text}\n" + "key Esc\n" +
              f"snap {shots['back']}\n" + QUIT)
    r = s.run(script=script)
    r.expect(0)
    # One key ends the look at the DOS screen; the editor is as it was before the shell.
    check(scenario.same_screen(shots["back"], shots["editor"]), "Alt-F5 did not give the editor back")
    later = text_of(later_text)
    check("From [KEVO] :      Available memory = " in later, f"no memory line: {later}")
    check('Type "EXIT" to return to __KEVO__' in later and "C:\\>exit" in later, f"prompt not set: {later}")
    check("inside" in later, f"the shell's output is not on the kept screen: {later}")


if __name__ == "__main__":
    sys.exit(scenario.run_cases(CASES, snapshots=True))
