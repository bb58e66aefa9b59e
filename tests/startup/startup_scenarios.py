#!/usr/bin/env python3
"""KEVO's start-up and shutdown, run for real under dospc --headless.

    startup_scenarios.py --list
    startup_scenarios.py CASE --dist DIR --fixtures DIR --fonts DIR

Each case builds a program directory (drive Z:) and a starting directory
(drive C:) in a temporary folder, runs KEVO.EXE there and checks what a user
would see: the messages, the exit status, the files, the text screen left
behind and, where the configuration decides it, the graphics screen.
Exit status 0 passes, 77 skips (a program of the build is not there yet).
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from scenario import (BANNER, CANNOT_READ, HEADER_21, HEADER_22, HELP, LEAVE, MEMORY,  # noqa: E402
                      NO_CONFIG_MADE, NO_MAKER, UNKNOWN_ADAPTER, Scenario, case_table, check,
                      config_file, error_beep_sounded, picture, png_pixels, run_cases,
                      tree_state)

CASES, case = case_table()


@case
def help_screen(s):
    """'/?' prints the two lines and ends with 72 before the screen is touched."""
    s.program_dir(font_container=None, hanja_font=False, dictionary=False)
    r = s.run(args=["/?"])
    r.expect(72, HELP)
    r.expect_no(BANNER[1].strip())
    r.expect_rows(["C:\\>Z:\\KEVO.EXE /?"] + HELP.rstrip("\n").split("\n"), "the screen after /?")


@case
def font_container_fails(s):
    """No KEVO.FNT, or one that ends with status 1: the resources cannot be read."""
    for container in (None, "failing"):
        sub = Scenario(s.opts, tempfile.mkdtemp(dir=s.tmp))
        sub.program_dir(font_container=container, hanja_font=False, dictionary=False)
        tones = os.path.join(sub.tmp, "tones.txt")
        r = sub.run(script=f"tones {tones}\nkey Enter\n")
        r.expect(0, CANNOT_READ)
        check(os.path.exists(tones), "KEVO did not wait for a key after the message")
        check(error_beep_sounded(tones), f"no error beep before the message: {open(tones).read()!r}")
        r.expect_screen_restored("Z:\\KEVO.EXE")


@case
def no_config_and_no_maker(s):
    s.program_dir(config=None)
    r = s.run()
    r.expect(255, NO_MAKER)
    r.expect_no(CANNOT_READ)


@case
def config_maker_fails(s):
    """TEPU.EXE of the current directory fails, or ends well without writing KEVO.CNF."""
    for maker, messages in (("FAILTEPU.EXE", NO_CONFIG_MADE + CANNOT_READ), ("IDLETEPU.EXE", CANNOT_READ)):
        sub = Scenario(s.opts, tempfile.mkdtemp(dir=s.tmp))
        sub.program_dir(config=None)
        sub.install(sub.fixture(maker), sub.c, "TEPU.EXE")
        r = sub.run(script="key Enter\n")
        r.expect(0, messages)
        if maker == "IDLETEPU.EXE":
            r.expect_no(NO_CONFIG_MADE)
        r.expect_screen_restored("Z:\\KEVO.EXE")


@case
def config_maker_makes_config(s):
    """TEPU gets the three font addresses and the token, and the start goes on with its file."""
    s.program_dir(config=None)
    s.install(s.fixture("STANDIN.EXE"), s.c, "TEPU.EXE")
    r = s.run()
    r.expect(0)
    r.expect_no(NO_CONFIG_MADE, CANNOT_READ)
    check(os.path.exists(os.path.join(s.c, "KEVO.CNF")), "the maker wrote no KEVO.CNF")
    with open(os.path.join(s.c, "ARGS.TXT")) as f:
        lines = f.read().split("\n")
    check(len(lines) >= 8, f"the maker's report is short: {lines}")
    addresses, token, heads = lines[1:4], lines[4], lines[5:8]
    for a in addresses:
        check(re.fullmatch(r"[0-9A-F]{4}:[0-9A-F]{4}", a), f"address {a!r} is not %p text")
    check(len(set(addresses)) == 3, f"the three buffers share an address: {addresses}")
    check(len(token) == 5, f"token {token!r} is not 5 characters")
    # The buffers hold what KEVO.FNT delivered, in the order Hangul, English, symbols.
    for head, name in zip(heads, ("hangul.bin", "english.bin", "symbol.bin")):
        with open(os.path.join(s.opts.fonts, name), "rb") as f:
            check(f.read(16).hex() == head, f"the buffer of {name} does not hold its font")
    r.expect_screen_restored("Z:\\KEVO.EXE")


@case
def real_config_maker(s):
    """The real TEPU, started because no KEVO.CNF exists: VGA chosen, saved, and the start goes on."""
    s.program_dir(config=None)
    s.install(s.built("TEPU.EXE"), s.c, "TEPU.EXE")
    # Adapter menu: the second item (VGA); main menu: the fourth item, save and leave.
    r = s.run(script="key Down\nkey Enter\nkey Down\nkey Down\nkey Down\nkey Enter\n" + LEAVE)
    r.expect(0)
    r.expect_no(NO_CONFIG_MADE, CANNOT_READ)
    with open(os.path.join(s.c, "KEVO.CNF"), "rb") as f:
        check(f.read() == config_file(2), "KEVO.CNF is not the maker's defaults with VGA")
    r.expect_screen_restored("Z:\\KEVO.EXE")


@case
def document_argument_skips_pictures(s):
    """With a document named, the first key reaches the editor: no animation or banner takes it."""
    s.program_dir()
    s.write(s.c, "LETTER.HAN", b"abc\r\n")
    for args, status in ((["letter.han"], 0), (["new.han"], 0), ([], 124)):
        r = s.run(args=args, script="key Alt-X\n")
        check(r.status == status, f"{args}: exit status {r.status}, expected {status}\n{r.console}")
        if status == 0:
            r.expect_screen_restored(" ".join(["Z:\\KEVO.EXE"] + args))


@case
def memory_too_small(s):
    """No room for the document buffer: the message on the blank screen, no closing transition."""
    s.program_dir(font_container=None, hanja_font=False, dictionary=False)
    r = s.run(memory=64)
    r.expect(0, MEMORY)
    r.expect_no(CANNOT_READ)
    r.expect_rows([MEMORY.strip()], "the screen after the memory failure")


@case
def config_found_through_path(s):
    """KEVO.CNF only in a PATH directory, neither in the program nor in the current one."""
    s.program_dir(config=None)
    s.write(s.d, "KEVO.CNF", config_file())
    s.install(s.fixture("RUNPATH.EXE"), s.z, "RUNPATH.EXE")
    r = s.run(program="Z:\\RUNPATH.EXE", args=["D:\\", "Z:\\KEVO.EXE"])
    r.expect(0)
    r.expect_no(NO_MAKER, CANNOT_READ)
    r.expect_screen_restored("Z:\\RUNPATH.EXE D:\\ Z:\\KEVO.EXE")


@case
def unknown_adapter(s):
    for adapter in (0, 12, 0xFFFF):
        sub = Scenario(s.opts, tempfile.mkdtemp(dir=s.tmp))
        sub.program_dir(config=config_file(adapter))
        sub.run().expect(1, UNKNOWN_ADAPTER)


@case
def short_config(s):
    """A short file fills only the bytes it has; the rest of the record stays zero."""
    # 37 bytes: no adapter at all; 38: the adapter's low byte (2) and nothing else.
    for length, status in ((37, 1), (38, 0)):
        sub = Scenario(s.opts, tempfile.mkdtemp(dir=s.tmp))
        sub.program_dir(config=config_file(2, length=length))
        r = sub.run()
        r.expect(status)
        if status == 0:
            r.expect_screen_restored("Z:\\KEVO.EXE")
        else:
            r.expect(1, UNKNOWN_ADAPTER)


@case
def config_headers_read_alike(s):
    """Only the header's length matters: the EGA adapter of each file is entered."""
    for header in (HEADER_21, HEADER_22, b"x" * 36):
        sub = Scenario(s.opts, tempfile.mkdtemp(dir=s.tmp))
        sub.program_dir(config=config_file(3, header))
        shot = picture(sub.banner_snapshot("ega"))
        size = (shot.width, shot.height)
        check(size == (640, 350), f"header {header!r}: screen {size}, not EGA")


@case
def hanja_font_and_dictionary(s):
    """The banner tells the Hanja font and the dictionary apart as the rules give them."""
    def banner(name, **options):
        sub = Scenario(s.opts, tempfile.mkdtemp(dir=s.tmp))
        memory = options.pop("memory", None)
        dictionary_bytes = options.pop("dictionary_bytes", None)
        sub.program_dir(**options)
        if dictionary_bytes is not None:
            with open(sub.built("KEVO.DIC"), "rb") as f:
                sub.write(sub.z, "KEVO.DIC", f.read()[:dictionary_bytes])
        return png_pixels(sub.banner_snapshot(name, memory=memory))

    both = banner("both")
    no_dictionary = banner("no-dic", dictionary=False)
    # A dictionary file too short for both areas counts as none.
    short_dictionary = banner("short-dic", dictionary_bytes=1900 + 10053)
    # Room for everything up to the Hanja cache, not for the larger dictionary area.
    no_dictionary_area = banner("no-dic-area", memory=168)
    # Room for the font areas, not for the Hanja cache: no Hanja font, so no dictionary.
    no_cache = banner("no-cache", memory=150)
    no_font = banner("no-font", hanja_font=False)
    neither = banner("neither", hanja_font=False, dictionary=False)
    check(both != no_dictionary, "the banner shows no difference without KEVO.DIC")
    check(no_dictionary_area == no_dictionary, "without a dictionary area the dictionary still shows")
    check(short_dictionary == no_dictionary, "a truncated KEVO.DIC was taken for a dictionary")
    check(no_font == neither, "without KEVOHJ.FNT the dictionary was loaded all the same")
    check(no_cache == neither, "without the Hanja cache the Hanja font or the dictionary still shows")
    check(no_font != no_dictionary, "the banner shows the Hanja font without KEVOHJ.FNT")


@case
def wrapper_makes_config_once(s):
    """kevo: C: is where it starts, Z: the program directory, Y: the user's configuration
    directory, where TEPU runs (with Y:\\ current) while no KEVO.CNF is found."""
    dist = s._dir("dist")
    for name in ("dospc", "libdospc_window.so", "kevo"):
        s.install(s.built(name), dist, name)
    s.install(s.fixture("REPORT.EXE"), dist, "KEVO.EXE")
    home = s._dir("home")
    config = os.path.join(home, ".config", "kevo")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=home)
    env.pop("XDG_CONFIG_HOME", None)

    def start(directory, *args, environment=env):
        os.makedirs(directory, exist_ok=True)
        return subprocess.run([os.path.join(dist, "kevo"), *args], cwd=directory, env=environment,
                              capture_output=True, timeout=50)

    def lines(path):
        with open(path) as f:
            return f.read().split("\n")[:-1]

    def maker(name):
        os.chmod(dist, 0o755)
        s.install(s.fixture(name), dist, "TEPU.EXE")
        os.chmod(dist, 0o555)
        return tree_state(dist)

    # A maker that makes nothing: KEVO is not started.
    maker("FAILTEPU.EXE")
    done = start(s.c)
    check(done.returncode == 1 and b"KEVO.CNF" in done.stderr, f"no configuration, yet {done}")
    check(not os.path.exists(os.path.join(s.c, "RUN.TXT")), "KEVO ran without a configuration")

    before = maker("STANDIN.EXE")
    first = start(s.c, "letter.han")
    check(first.returncode == 0, f"first start: {first}")
    check(lines(os.path.join(config, "ARGS.TXT")) == ["Z:\\TEPU.EXE"], "TEPU did not run alone in Y:\\")
    check(os.path.exists(os.path.join(config, "KEVO.CNF")), "no KEVO.CNF in ~/.config/kevo")
    check(lines(os.path.join(s.c, "RUN.TXT")) == ["Z:\\KEVO.EXE", "letter.han"], "KEVO not started from C:")
    check(tree_state(dist) == before, "the first start wrote into the program directory")

    os.remove(os.path.join(config, "ARGS.TXT"))
    elsewhere = os.path.join(s.tmp, "elsewhere")
    second = start(elsewhere)
    check(second.returncode == 0, f"second start: {second}")
    check(not os.path.exists(os.path.join(config, "ARGS.TXT")), "TEPU ran again with KEVO.CNF there")
    check(lines(os.path.join(elsewhere, "RUN.TXT")) == ["Z:\\KEVO.EXE"], "KEVO not started from the new C:")

    # --setup runs the maker again, and only the maker.
    os.remove(os.path.join(elsewhere, "RUN.TXT"))
    again = start(elsewhere, "--setup")
    check(again.returncode == 0 and os.path.exists(os.path.join(config, "ARGS.TXT")), f"--setup: {again}")
    check(not os.path.exists(os.path.join(elsewhere, "RUN.TXT")), "--setup started KEVO")

    # XDG_CONFIG_HOME, when absolute, holds the configuration instead of ~/.config.
    xdg = os.path.join(s.tmp, "xdg")
    start(s.c, environment=dict(env, XDG_CONFIG_HOME=xdg))
    check(os.path.exists(os.path.join(xdg, "kevo", "KEVO.CNF")), "XDG_CONFIG_HOME was not used")

    # A KEVO.CNF of an older build in the program directory counts: no maker runs.
    os.chmod(dist, 0o755)
    s.write(dist, "KEVO.CNF", config_file())
    os.chmod(dist, 0o555)
    before = tree_state(dist)
    fresh = dict(env, XDG_CONFIG_HOME=os.path.join(s.tmp, "fresh"))
    old = start(s.c, environment=fresh)
    check(old.returncode == 0, f"start with the old KEVO.CNF: {old}")
    check(not os.path.exists(os.path.join(s.tmp, "fresh", "kevo", "ARGS.TXT")), "TEPU ran beside an old KEVO.CNF")
    check(tree_state(dist) == before, "the program directory was written")
    os.chmod(dist, 0o755)


if __name__ == "__main__":
    sys.exit(run_cases(CASES))
