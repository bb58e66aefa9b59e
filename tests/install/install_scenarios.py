#!/usr/bin/env python3
"""The installed program as a user meets it: `cmake --install` into a temporary
prefix (or a tree unpacked from the Debian package), made read-only, run with a
temporary HOME from directories of its own.

    install_scenarios.py --list
    install_scenarios.py CASE --build DIR       installs the build into a prefix first
    install_scenarios.py CASE --tree DIR        an installed tree (for example ROOT/usr)

Exit status 0 passes, 77 skips (a checking tool is missing).
"""
import os
import shutil
import stat
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
import zlib

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from scenario import Skip, check, config_file, johab, picture, run_cases, tree_state  # noqa: E402

PROGRAM_FILES = ["dospc", "kevo", "KEVO.EXE", "TEPU.EXE", "KEVO.FNT", "COMMAND.COM", "KEVOHJ.FNT",
                 "KEVO.DIC", "kevo.hlp", "english.prf", "hanja.prf", "but1han.prf", "but2han.prf",
                 "handhan.prf"]
SHARED_FILES = ["man/man1/kevo.1.gz", "man/man1/dospc.1.gz", "applications/kevo.desktop",
                "mime/packages/kevo.xml", "icons/hicolor/scalable/apps/kevo.svg",
                "doc/kevo/README.md", "doc/kevo/copyright", "doc/kevo/LICENSES.screen-fonts",
                "doc/kevo/LICENSES.hanja", "doc/kevo/LICENSES.printer-fonts"]
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]

# The configuration maker's keys: VGA in the adapter dialog, then " 저장후 끝냄".
TEPU_KEYS = "key Down\nkey Enter\nkey End\nkey Up\nkey Enter\n"


def run(command, cwd, env, timeout=90):
    return subprocess.run(command, cwd=cwd, env=env, capture_output=True, timeout=timeout)


class Installed:
    """A read-only installed tree and a temporary home to run it with."""

    def __init__(self, tree, tmp):
        self.tree, self.tmp = tree, tmp
        self.home = self.dir("home")
        self.env = dict(os.environ, HOME=self.home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        self.env.pop("XDG_CONFIG_HOME", None)
        self.config = os.path.join(self.home, ".config", "kevo", "KEVO.CNF")

    def dir(self, name):
        path = os.path.join(self.tmp, name)
        os.makedirs(path, exist_ok=True)
        return path

    def command(self, name):
        return os.path.join(self.tree, "bin", name)

    def kevo(self, args, cwd, script, name):
        """kevo --headless with a script written to NAME.script; returns the run."""
        path = os.path.join(self.tmp, name + ".script")
        with open(path, "w") as f:
            f.write(script)
        return run([self.command("kevo"), "--headless", "--script", path, *args], cwd, self.env)

    def snap(self, name):
        return os.path.join(self.tmp, name + ".png")


def make_read_only(top):
    for root, dirs, files in os.walk(top):
        for name in dirs + files + [""]:
            path = os.path.join(root, name)
            if not os.path.islink(path):
                os.chmod(path, os.stat(path).st_mode & ~(stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH))


def make_writable(top):
    for root, dirs, files in os.walk(top):
        for name in dirs + [""]:
            os.chmod(os.path.join(root, name), 0o755)


def help_window_shown(before, opened):
    """The help window changes the screen from near the top to below its middle;
    a message box (no help file) only a band in the middle. The status line's
    clock is left out."""
    first, second = picture(before), picture(opened)
    a = [first.row(y) for y in range(first.height)]
    b = [second.row(y) for y in range(second.height)]
    changed = [y for y in range(min(len(a), len(b)) - 20) if a[y] != b[y]]
    return bool(changed) and changed[0] <= 60 and changed[-1] >= 290


def check_layout(s):
    for name in PROGRAM_FILES:
        check(os.path.isfile(os.path.join(s.tree, "lib", "kevo", name)), f"lib/kevo/{name} is missing")
    for name in ("kevo", "dospc"):
        link = s.command(name)
        check(os.path.islink(link) and not os.path.isabs(os.readlink(link)),
              f"bin/{name} is no relative link into the program directory")
        check(os.path.realpath(link) == os.path.realpath(os.path.join(s.tree, "lib", "kevo", name)),
              f"bin/{name} leads to {os.path.realpath(link)}")
    for name in SHARED_FILES + [f"icons/hicolor/{n}x{n}/apps/kevo.png" for n in ICON_SIZES]:
        check(os.path.isfile(os.path.join(s.tree, "share", name)), f"share/{name} is missing")
    for n in ICON_SIZES:
        icon = picture(os.path.join(s.tree, "share", f"icons/hicolor/{n}x{n}/apps/kevo.png"))
        check((icon.width, icon.height) == (n, n), f"the {n}x{n} icon is {icon.width}x{icon.height}")


def check_conventions(s):
    """--help and --version on standard output with status 0; mistakes on standard error with 2."""
    for program in ("kevo", "dospc"):
        for option, text in (("--help", "usage: " + program), ("--version", program + " ")):
            done = run([s.command(program), option], s.tmp, s.env)
            check(done.returncode == 0 and done.stdout.decode().startswith(text) and not done.stderr,
                  f"{program} {option}: {done}")
    for args in (["--scale"], ["--setup", "LETTER.HAN"], ["--desktop", "a", "b"]):
        done = run([s.command("kevo"), *args], s.tmp, s.env)
        check(done.returncode == 2 and done.stderr.startswith(b"kevo: ") and not done.stdout,
              f"kevo {args}: {done}")
    done = run([s.command("dospc"), "--frobnicate", "X"], s.tmp, s.env)
    check(done.returncode == 2 and b"--frobnicate" in done.stderr, f"dospc --frobnicate: {done}")


def first_start_and_elsewhere(s):
    """First start: TEPU makes ~/.config/kevo/KEVO.CNF, KEVO types and saves Korean
    text, shows the help, prints to a file. Then a start from elsewhere, as the
    desktop entry starts it, goes straight to KEVO."""
    before_tree = tree_state(s.tree)
    work = s.dir("work")
    printed = os.path.join(s.tmp, "out.prn")
    # dospc reads the same script for TEPU and then for KEVO: KEVO gets the
    # maker's five keys too, which leave an empty first line in the document.
    script = (TEPU_KEYS + "type gksrmf\nkey Shift-Space\ntype  KEVO\nkey F2\nwait 100\n"
              f"snap {s.snap('before_help')}\nkey F1\nsnap {s.snap('help')}\nkey Esc\n"
              "key Alt-P\nkey Enter\nwait 500\nkey Alt-X\n")
    first = s.kevo(["--printer=" + printed, "LETTER.HAN"], work, script, "first")
    check(first.returncode == 0, f"first start: {first}")
    with open(s.config, "rb") as f:
        check(f.read() == config_file(adapter=2), "TEPU's KEVO.CNF is not the VGA default")
    with open(os.path.join(work, "LETTER.HAN"), "rb") as f:
        check(f.read() == b"\r\n" + johab("한글") + b" KEVO\r\n", "LETTER.HAN is not what was typed")
    check(help_window_shown(s.snap("before_help"), s.snap("help")), "F1 showed no help window")
    with open(printed, "rb") as f:
        stream = f.read()
    check(stream.startswith(b"\x1b@") and len(stream) > 100, f"printed {len(stream)} bytes: {stream[:20]!r}")
    config_state = tree_state(os.path.dirname(s.config))

    # From another directory (/), with the document's host path: KEVO starts in its directory.
    notes = s.dir("notes")
    second = s.kevo(["--desktop", os.path.join(notes, "NOTE.HAN")], "/", "type dnjf\nkey F2\nkey Alt-X\n",
                    "second")
    check(second.returncode == 0, f"second start: {second}")
    with open(os.path.join(notes, "NOTE.HAN"), "rb") as f:
        note = f.read()
    check(note == johab("월"), f"NOTE.HAN holds {note!r}")
    check(tree_state(os.path.dirname(s.config)) == config_state, "TEPU ran again")
    check(os.listdir(work) == ["LETTER.HAN"] or sorted(os.listdir(work)) == ["LETTER.HAN"],
          f"the first directory changed: {os.listdir(work)}")
    check(tree_state(s.tree) == before_tree, "the installed tree was written")


def installed(opts, tmp):
    """Installs the build into a prefix, moves the prefix (the tree must not care
    where it is), makes it read-only."""
    prefix = os.path.join(tmp, "prefix")
    done = subprocess.run(["cmake", "--install", opts.build, "--prefix", prefix], capture_output=True)
    check(done.returncode == 0, f"cmake --install: {done.stderr.decode()}")
    moved = os.path.join(tmp, "moved")
    os.rename(prefix, moved)
    return moved


def with_tree(function):
    def case(subject):
        opts, tmp = subject
        tree = opts.tree or installed(opts, tmp)
        make_read_only(tree)
        try:
            function(Installed(tree, tmp))
        finally:
            make_writable(tree)
    return case


def tool(name):
    if not shutil.which(name):
        raise Skip(f"{name} is missing")
    return name


def manual_pages(s):
    """Both pages render through man and pass mandoc's and groff's checks without a word."""
    for page in ("kevo.1.gz", "dospc.1.gz"):
        path = os.path.join(s.tree, "share", "man", "man1", page)
        with open(path, "rb") as f:
            source = zlib.decompress(f.read(), 31)
        lint = subprocess.run([tool("mandoc"), "-Tlint", "-W", "all"], input=source, capture_output=True)
        check(lint.returncode == 0 and not lint.stdout and not lint.stderr, f"mandoc on {page}: {lint}")
        groff = subprocess.run([tool("groff"), "-wall", "-man", "-Tutf8", "-z"], input=source, capture_output=True)
        check(groff.returncode == 0 and not groff.stderr, f"groff on {page}: {groff.stderr.decode()}")
        shown = subprocess.run([tool("man"), "-l", path], capture_output=True, env=dict(s.env, MANWIDTH="80"))
        check(shown.returncode == 0 and not shown.stderr and b"EXIT STATUS" in shown.stdout,
              f"man -l {page}: {shown.stderr.decode()}")
        for section in (b"OPTIONS", b"FILES", b"EXAMPLES"):
            check(section in shown.stdout, f"{page} has no {section.decode()}")
    # Every option that --help names is described in the page.
    for program in ("kevo", "dospc"):
        page = subprocess.run(["man", "-l", os.path.join(s.tree, f"share/man/man1/{program}.1.gz")],
                              capture_output=True, env=dict(s.env, MANWIDTH="200")).stdout.decode()
        usage = run([s.command(program), "--help"], s.tmp, s.env).stdout.decode()
        for option in sorted({w.strip(",[]") for w in usage.split() if w.lstrip("[").startswith("--")}):
            check(option in page, f"{program}.1 does not describe {option}")


def desktop_entry(s):
    """The entry validates, starts kevo --desktop, and *.han documents are its type."""
    entry = os.path.join(s.tree, "share", "applications", "kevo.desktop")
    done = subprocess.run([tool("desktop-file-validate"), entry], capture_output=True)
    check(done.returncode == 0 and not done.stdout and not done.stderr, f"desktop-file-validate: {done}")
    with open(entry) as f:
        lines = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    check(lines["Exec"] == "kevo --desktop %f" and lines["Icon"] == "kevo", f"entry: {lines}")
    mime = os.path.join(s.tree, "share", "mime", "packages", "kevo.xml")
    types = {t.get("type") for t in ElementTree.parse(mime).getroot()}
    check(lines["MimeType"].rstrip(";") in types, f"MimeType {lines['MimeType']} not in {types}")
    # The type as the desktop sees it once shared-mime-info has read the package file.
    database = s.dir("mime")
    os.makedirs(os.path.join(database, "packages"))
    shutil.copy(mime, os.path.join(database, "packages"))
    done = subprocess.run([tool("update-mime-database"), database], capture_output=True)
    check(done.returncode == 0, f"update-mime-database: {done.stderr.decode()}")
    with open(os.path.join(database, "globs2")) as f:
        globs = f.read()
    check(":text/x-kevo-han:*.han" in globs, f"no *.han in globs2:\n{globs}")
    # A host name that is no DOS name is refused rather than opened as an empty document.
    for name in ("My Letter.han", "LONGLETTER.HAN", "LETTER.HANX", "A.B.HAN"):
        done = run([s.command("kevo"), "--desktop", os.path.join(s.tmp, name)], "/", s.env)
        check(done.returncode == 1 and b"DOS names" in done.stderr, f"--desktop {name!r}: {done}")
    # Started without a file, KEVO's C: is the home directory.
    os.makedirs(os.path.dirname(s.config))
    with open(s.config, "wb") as f:
        f.write(config_file(adapter=2))
    done = s.kevo(["--desktop"], "/", "key Esc\ntype dkssud\nkey F2\nkey Enter\nkey Alt-X\n", "desktop")
    check(done.returncode == 0 and os.path.exists(os.path.join(s.home, "NONAME.HAN")),
          f"kevo --desktop did not start in the home directory: {done}")


CASES = {
    "layout_and_conventions": with_tree(lambda s: (check_layout(s), check_conventions(s))),
    "first_start_and_elsewhere": with_tree(first_start_and_elsewhere),
    "manual_pages": with_tree(manual_pages),
    "desktop_entry": with_tree(desktop_entry),
}


if __name__ == "__main__":
    sys.exit(run_cases(CASES, options=("--build", "--tree"), subject=lambda opts, tmp: (opts, tmp)))
