"""KEVO run for real under dospc --headless: its configuration file, the program
and starting directories a run gets, and what the run leaves to check."""
import os
import shutil
import struct
import subprocess

from .harness import Skip, check

HEADER_21 = b"[KEVO] Configuration file.  Ver 2.1 "
HEADER_22 = b"[KEVO] Configuration file.  Ver 2.2 "
CANNOT_READ = "\n\tCannot Read Font or Config files.\n"
NO_MAKER = "\n\tFatal Error H1795 :  <KEVO> Config maker not found..!"
NO_CONFIG_MADE = "\n\tFatal Error H1756 : User should make <KEVO> Configuration file !\n"
UNKNOWN_ADAPTER = "\n\a\tFatal Error G1273 : Unknown graphic device.\n"
MEMORY = "Memory is not enough.\n"
HELP = ("\t\t\tKEVO  2.2  for  VGA / EGA / HGC program.\n"
        "\t\t\t<F1>  :  Help           <F0>  :  Main Menu\n")
# The lines KEVO prints before it keeps the user's screen, and after giving it back.
BANNER = ["\t\t\t    KEVO  2.2  Hangul word processor",
          "\t\t\t    KEVO /? for help",
          "\t\t\t    KEVO filename"]
SIGN_OFF = "\t\t\t    KEVO 2.2 : good bye."
# A key ends the start-up animation and the banner window (only when no file is named).
START = "key Esc\n"
# Alt-X leaves the editor.
QUIT = "key Alt-X\n"
# Ends a run that starts without a document.
LEAVE = START + QUIT


def record(adapter=2, ext=b"HAN", tab=4, marks=0, clock=0):
    """The 39-byte record: adapter, extension, tab size, frame program, then the
    nine settings, all 0 but `marks` (show the line-end marks) and `clock`
    (show the clock on the status line)."""
    return struct.pack("<H4sH13s9H", adapter, ext, tab, b"LUMOK.EXE", *([0] * 6), marks, clock, 0)


def config_file(adapter=2, header=HEADER_21, length=None, tab=4, marks=0, clock=0):
    data = header + b"\x1a" + record(adapter, tab=tab, marks=marks, clock=clock)
    return data if length is None else data[:length]


def expand_tabs(line):
    return line.expandtabs(8).rstrip()


class Result:
    def __init__(self, status, console, rows, workdir):
        self.status, self.console, self.rows, self.workdir = status, console, rows, workdir

    def expect(self, status, *messages):
        check(self.status == status, f"exit status {self.status}, expected {status}\n{self.console}")
        for m in messages:
            check(m in self.console, f"message {m!r} not in the console output:\n{self.console!r}")

    def expect_no(self, *messages):
        for m in messages:
            check(m not in self.console, f"unexpected {m!r} in the console output:\n{self.console!r}")

    def expect_rows(self, rows, what):
        got = [r.rstrip() for r in self.rows] + [""] * (25 - len(self.rows))
        want = [expand_tabs(r) for r in rows] + [""] * (25 - len(rows))
        check(got == want, f"{what}:\n" + "\n".join(
            f"{i:2} {'  ' if g == w else '!='} {g!r}  {w!r}" for i, (g, w) in enumerate(zip(got, want))))

    def expect_screen_restored(self, command):
        # The user's screen as it was when KEVO kept it, and the sign-off line below it.
        self.expect_rows(["C:\\>" + command] + BANNER + [SIGN_OFF], "the text screen after the run")


class Scenario:
    """One run: the program directory Z:, the starting directory C:, a spare D:."""

    def __init__(self, opts, tmp):
        self.opts = opts
        self.tmp = tmp
        self.z = self._dir("prog")
        self.c = self._dir("start")
        self.d = self._dir("spare")
        self.runs = 0

    def _dir(self, name):
        path = os.path.join(self.tmp, name)
        os.makedirs(path, exist_ok=True)
        return path

    def built(self, name):
        path = os.path.join(self.opts.dist, name)
        if not os.path.exists(path):
            raise Skip(f"{name} is not built yet")
        return path

    def fixture(self, name):
        return os.path.join(self.opts.fixtures, name)

    def install(self, source, directory, name):
        shutil.copy(source, os.path.join(directory, name))

    def write(self, directory, name, data):
        with open(os.path.join(directory, name), "wb") as f:
            f.write(data)

    def program_dir(self, font_container="real", hanja_font=True, dictionary=True, config=b"default"):
        """Fills Z: with KEVO.EXE and what it reads."""
        self.install(self.built("KEVO.EXE"), self.z, "KEVO.EXE")
        if font_container == "real":
            self.install(self.built("KEVO.FNT"), self.z, "KEVO.FNT")
        elif font_container == "failing":
            self.install(self.fixture("FAILFNT.EXE"), self.z, "KEVO.FNT")
        if hanja_font:
            self.install(self.built("KEVOHJ.FNT"), self.z, "KEVOHJ.FNT")
        if dictionary:
            self.install(self.built("KEVO.DIC"), self.z, "KEVO.DIC")
        if config is not None:
            self.write(self.z, "KEVO.CNF", config_file() if config == b"default" else config)

    def run(self, args=(), script=LEAVE, memory=None, program="Z:\\KEVO.EXE"):
        dospc = self.built("dospc")
        self.runs += 1
        tag = f"run{self.runs}"
        script_path = os.path.join(self.tmp, tag + ".script")
        with open(script_path, "w") as f:
            f.write(script)
        dump = os.path.join(self.tmp, tag + ".txt")
        command = [dospc, "--headless", "--script", script_path, "--text-dump", dump,
                   "--drive", "C=" + self.c, "--drive", "Z=" + self.z, "--drive", "D=" + self.d]
        if memory:
            command += ["--memory", str(memory)]
        command += [program, *args]
        done = subprocess.run(command, cwd=self.tmp, capture_output=True, timeout=50)
        # The console copy as the program wrote it: its text-mode output ends lines with CR LF.
        console = done.stderr.decode("latin-1").replace("\r\n", "\n")
        rows = []
        if os.path.exists(dump):
            with open(dump, encoding="utf-8", errors="replace") as f:
                rows = f.read().split("\n")[:25]
        return Result(done.returncode, console, rows, self.tmp)

    def banner_snapshot(self, name, **run_options):
        """Runs KEVO without a document and keeps the screen while the banner waits:
        the start-up animation's looks for a key run no step (they come with no
        wait between them), so the first step runs when the banner waits."""
        path = os.path.join(self.tmp, name + ".png")
        script = f"snap {path}\n" + LEAVE
        result = self.run(script=script, **run_options)
        result.expect(0)
        check(os.path.exists(path), f"no snapshot {path}")
        return path


def error_beep_sounded(tones_path):
    """The tone log, as the key wait after the message finds it, ends with the error beep."""
    with open(tones_path) as f:
        tones = [int(line.split()[1]) for line in f if line.strip()]
    return tones[-6:] == [1176, 0, 1176, 0, 1568, 0]
