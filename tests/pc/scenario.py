#!/usr/bin/env python3
"""Scenario tests of the PC: PCTEST.EXE under `dospc --headless`, checked by its
console output, the text screen, the files and printer bytes it leaves, and
dospc's exit status.

    scenario.py --list
    scenario.py CASE --dospc DOSPC --pctest PCTEST_DIR
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from scenario import check, run_cases  # noqa: E402


def run(dospc, args, cwd, script=None, timeout=20):
    cmd = [dospc, "--headless"]
    if script is not None:
        path = os.path.join(cwd, "steps.script")
        with open(path, "w") as f:
            f.write(script)
        cmd += ["--script", path]
    p = subprocess.run(cmd + args, cwd=cwd, capture_output=True, timeout=timeout)
    return p.returncode, p.stderr.decode("latin-1")


def expect(cond, what, detail=""):
    check(cond, f"{what}\n{detail}" if detail else what)


def read(path, mode="r"):
    with open(path, mode) as f:
        return f.read()


def case_all_services(dospc, z, work):
    script = "key a b\nkey Enter\n"
    status, err = run(dospc, ["--drive", "Z=" + z, "--time", "10:00:00",
                              "--printer", "printer.out", "--text-dump", "screen.txt",
                              "PCTEST"], work, script)
    expect(status == 0, "status 0", f"status {status}\n{err}")
    for line in [
        "pctest: running as Z:\\PCTEST.EXE with 0 arguments",
        "mem: largest 63",    # 630-odd KB of 640 are free
        ", 64 KB block given",
        "mem: after alloc 57",   # 64 KB less
        ", free ok",
        "mem: 1 MB refused with 8",
        "video: start mode 3, VGA mode 0x12, A000 cleared on mode set: yes",
        "video: Hercules R4 0x68, mode control 0x9e",
        "video: mode 7 cursor lines 11-12",
        "video: mode 3 cursor lines 6-7",
        "keys: peek 1 1E61",
        "keys: read 1E61",
        "keys: read 3062",
        "keys: read 1C0D",
        "clock: 10:00:00.00",
        "clock: after 1.5 s 10:00:01.50",
        "printer: status 90, after sending 90",
        "files: create and write 0, 19 bytes",
        "exec: child error 0, status 0",
        "exec: absent program error 2",
        "exec: COMSPEC Z:\\COMMAND.COM, PATH Z:\\",
        "pctest: done",
    ]:
        expect(line in err, f"output has {line!r}", err)
    expect(read(os.path.join(work, "printer.out"), "rb") == b"\x1b@PCTEST\r\n", "printer bytes")
    expect(read(os.path.join(work, "PCTEST.OUT"), "rb") == b"written by pctest\r\n", "file on C:")
    screen = read(os.path.join(work, "screen.txt")).splitlines()
    # The mode-3 set at the end cleared the screen; the last lines remain.
    expect(any("pctest: done" in l for l in screen), "text screen shows the output", "\n".join(screen))


def case_boot_screen(dospc, z, work):
    os.mkdir(os.path.join(work, "SUB"))
    status, err = run(dospc, ["--drive", "Z=" + z, "--cwd", "C:\\SUB", "--text-dump", "screen.txt",
                              "Z:\\PCTEST.EXE", "ECHO", "two words", "x"], work)
    expect(status == 0, "status 0", err)
    screen = read(os.path.join(work, "screen.txt")).splitlines()
    expect(screen[:3] == ['C:\\SUB>Z:\\PCTEST.EXE ECHO "two words" x', "two words", "x"],
           "prompt line then the output", "\n".join(screen))
    expect("two words\r\nx\r\n" in err, "console copied to stderr", err)


def case_script_exhausted(dospc, z, work):
    status, err = run(dospc, ["--drive", "Z=" + z, "--screenshot", "last.png", "PCTEST"], work,
                      "key a\n")
    expect(status == 124, "status 124 when the script runs out", f"status {status}\n{err}")
    expect(os.path.exists(os.path.join(work, "last.png")), "a last snapshot")


def case_exit_status(dospc, z, work):
    for tail, want in [(["STATUS", "42"], 42), (["CRASH"], 255)]:
        status, err = run(dospc, ["--drive", "Z=" + z, "PCTEST"] + tail, work)
        expect(status == want, f"{tail} ends with {want}", f"status {status}\n{err}")
    expect("crashed" in err, "a crash is reported", err)


def case_damaged_chain_stops_the_machine(dospc, z, work):
    # A write past a block's end over the next control block: caught at the
    # next allocation, at exit_program, when the program returns from main
    # (dospc checks once the run ends), and in the parent when a child ends.
    for tail, program in [(["OVERRUN", "alloc"], "Z:\\PCTEST.EXE"),
                          (["OVERRUN", "exit"], "Z:\\PCTEST.EXE"),
                          (["OVERRUN", "return"], "Z:\\PCTEST.EXE"),
                          (["CHILD", "OVERRUN return"], "Z:\\PCTEST.EXE")]:
        status, err = run(dospc, ["--drive", "Z=" + z, "PCTEST"] + tail, work)
        expect(status == 125, f"{tail}: status 125", f"status {status}\n{err}")
        expect(f"Memory allocation error in {program}" in err, f"{tail}: the message names the program", err)
        expect("after the child" not in err, f"{tail}: the parent does not run on", err)
    status, err = run(dospc, ["--drive", "Z=" + z, "PCTEST", "HOLD", "16", "return"], work)
    expect(status == 0 and "Memory allocation error" not in err, "a whole chain passes", err)


def case_printer(dospc, z, work):
    status, err = run(dospc, ["--drive", "Z=" + z, "--printer", "p.out", "--printer-status", "0x18",
                              "PCTEST"], work, "key a b\nkey Enter\n")
    expect("printer: status 18, after sending 18" in err, "not-ready status", err)
    expect(read(os.path.join(work, "p.out"), "rb") == b"", "nothing sent while not ready")
    status, err = run(dospc, ["--drive", "Z=" + z, "--printer-cmd", "cat > piped.out", "PCTEST"],
                      work, "key a b\nkey Enter\n")
    expect(status == 0, "status 0", err)
    expect(read(os.path.join(work, "piped.out"), "rb") == b"\x1b@PCTEST\r\n", "bytes through the command")


def case_small_memory(dospc, z, work):
    status, err = run(dospc, ["--drive", "Z=" + z, "--memory", "64", "PCTEST"], work,
                      "key a b\nkey Enter\n")
    expect(status == 0, "status 0", err)
    expect("64 KB block refused" in err, "a 64 KB block does not fit in 64 KB", err)


def case_usage_errors(dospc, z, work):
    cases = [
        (["--frobnicate", "PCTEST"], "unknown option --frobnicate"),
        (["--drive", "D=" + os.path.join(work, "missing"), "PCTEST"], "missing"),
        (["--memory", "2000", "PCTEST"], "--memory"),
        (["--time", "25:00:00", "PCTEST"], "--time"),
        (["--drive", "Z=" + z], "usage"),
        (["--drive", "Z=" + z, "NOSUCH"], "NOSUCH"),
        (["--drive", "Z=" + z, "--cwd", "C:\\NODIR", "PCTEST"], "C:\\NODIR"),
        (["--drive", "Z=" + z, "--env", "NOVALUE", "PCTEST"], "NAME=VALUE"),
        (["--drive", "Z=" + z, "--env", "=x", "PCTEST"], "NAME=VALUE"),
        (["--drive", "Z=" + z, "--env", "BIG=" + "x" * 1100, "PCTEST"], "environment is full"),
    ]
    for args, text in cases:
        status, err = run(dospc, args, work)
        expect(status == 2 and text in err, f"{args}: status 2 and a message with {text!r}",
               f"status {status}\n{err}")


def case_drive_names_with_commas(dospc, z, work):
    # A comma belongs to the directory's name unless a known flag follows it.
    for name, flag, writable in [("a,b", "", True), ("x,rw", "", True), ("c,d", ",ro", False)]:
        c = os.path.join(work, name)
        os.mkdir(c)
        status, err = run(dospc, ["--drive", "C=" + c + flag, "--drive", "Z=" + z, "--cwd", "C:\\",
                                  "PCTEST"], work, "key a b\nkey Enter\n")
        written = os.path.exists(os.path.join(c, "PCTEST.OUT"))
        expect(status == 0 and written == writable, f"{name}{flag}: mounted, written {writable}",
               f"status {status}\n{err}")


def case_environment_and_help(dospc, z, work):
    # Each row: --env options, then PCTEST ENV NAME VALUE and its status (0 equal, 3 absent).
    rows = [
        (["PATH=Z:\\;Y:\\"], "PATH", "Z:\\;Y:\\", 0),
        (["kevo=1"], "KEVO", "1", 0),
        (["COMSPEC="], "COMSPEC", "-", 3),
        (["COMSPEC=", "PATH=Y:\\"], "PROMPT", "$p$g", 0),
        (["PATH=A:\\", "path=B:\\"], "PATH", "B:\\", 0),
    ]
    for options, name, value, want in rows:
        env = [a for o in options for a in ("--env", o)]
        status, err = run(dospc, ["--drive", "Z=" + z] + env + ["PCTEST", "ENV", name, value], work)
        expect(status == want, f"{options}: {name} gives status {want}", f"status {status}\n{err}")
    for option, text in [("--help", "--env NAME=VALUE"), ("--version", "dospc ")]:
        p = subprocess.run([dospc, option], capture_output=True, text=True, timeout=10)
        expect(p.returncode == 0 and text in p.stdout and not p.stderr,
               f"{option} on standard output, status 0", f"{p}")


def case_paths_stay_in_the_mount(dospc, z, work):
    # C: is work/c. Beside it OUT holds a secret, an empty directory and a host
    # program that leaves RAN when it runs; inside, links lead out under names
    # that end in a byte from 0x80 up. IN is an ordinary directory: the control.
    c, out = os.path.join(work, "c"), os.path.join(work, "OUT")
    for d in (c, out, os.path.join(out, "EMPTY"), os.path.join(c, "IN"), os.path.join(c, "IN", "EMPTY")):
        os.mkdir(d)
    for d, text in ((out, "secret"), (os.path.join(c, "IN"), "inside")):
        with open(os.path.join(d, "SECRET.TXT"), "w") as f:
            f.write(text)
        with open(os.path.join(d, "PROG.EXE"), "w") as f:
            f.write(f"#!/bin/sh\necho ran > '{d}/RAN'\n")
        os.chmod(os.path.join(d, "PROG.EXE"), 0o755)
    with open(os.path.join(c, "MINE.TXT"), "w") as f:
        f.write("mine")
    for name, target in ((b"\xea\xb0\x80", work), (b"\xb0", work), (b"OUTL", out)):
        os.symlink(target, os.path.join(c.encode(), name))

    def outside():
        return sorted((root, tuple(sorted(dirs)), tuple((n, read(os.path.join(root, n))) for n in sorted(files)))
                      for root, dirs, files in os.walk(work) if not root.startswith(c))

    before = outside()
    ways_out = [b"\xea\xb0\x80/OUT\\", b"C:\\\xea\xb0\x80/OUT/", b"\xb0/OUT\\", b"OUTL\\",
                b"..\\OUT\\", b"\\..\\..\\OUT\\", b"C:/../OUT/", out.encode() + b"/"]
    args = [a.decode("latin-1") for a in ways_out + [b"C:\\IN\\"]]
    cmd = [dospc, "--headless", "--drive", "C=" + c, "--drive", "Z=" + z, "Z:\\PCTEST.EXE", "PATHS"]
    p = subprocess.run([a.encode("latin-1") for a in cmd + args], cwd=work, capture_output=True, timeout=20)
    err = p.stderr.decode("latin-1")
    expect(p.returncode == 0, "status 0", f"status {p.returncode}\n{err}")
    lines = [l for l in err.splitlines() if ": read " in l]
    expect(len(lines) == len(args), "one line per directory", err)
    for line in lines[:-1]:
        for leak in ("secret", "SECRET.TXT", "PROG.EXE", "EMPTY"):
            expect(leak not in line, f"nothing from outside: {leak!r}", line)
    expect(outside() == before, "nothing outside read, made, changed or run", err)
    # The same calls work on the ordinary directory: the probes really ran.
    expect(lines[-1].startswith("C:\\IN\\: read inside | find . .. EMPTY PROG.EXE SECRET.TXT | exec 0 | "
                                "create 0 | rename out 0 | mkdir 0 | rmdir 0 | chdir 0 inside | truncate 0 | "
                                "rename in 0 | delete 2"), "the control directory", lines[-1])
    expect(read(os.path.join(c, "IN", "RAN")) == "ran\n", "the program inside ran")


def pc_case(function):
    """case_NAME(dospc, z, work) as the harness calls a case: with what pc_run gives."""
    return lambda run: function(*run)


def pc_run(opts, work):
    return opts.dospc, opts.pctest, work


CASES = {name[5:]: pc_case(f) for name, f in list(globals().items()) if name.startswith("case_")}

if __name__ == "__main__":
    sys.exit(run_cases(CASES, options=("--dospc", "--pctest"), subject=pc_run))
