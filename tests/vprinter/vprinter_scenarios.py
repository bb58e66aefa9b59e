#!/usr/bin/env python3
"""KEVO printing on the virtual printer: dospc --printer-pdf and --printer-queue,
and kevo --print.

    vprinter_scenarios.py --list
    vprinter_scenarios.py CASE --dist DIR --fixtures DIR --fonts DIR --snapshots DIR

The fixtures directory holds vprinter_check. Exit status 0 passes, 77 skips.
"""
import os
import shutil
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "startup"))
import startup_scenarios as startup  # noqa: E402
from startup_scenarios import check, johab  # noqa: E402

START = "key Esc\n"
PRINT = "key Alt-P\nkey Enter\nwait 500\n"
QUIT = "key Alt-X\n"
PRINTER_FONTS = ("but1han.prf", "but2han.prf", "handhan.prf", "english.prf", "hanja.prf")
SIZES = {"a4": "595.276 x 841.89", "letter": "612 x 792", "fanfold": "612 x 792"}

CASES = {}


def case(function):
    CASES[function.__name__] = function
    return function


def need(tool):
    if not shutil.which(tool):
        raise startup.Skip(f"{tool} is not installed (poppler-utils / cups)")


def choose(kind, item=2):
    """The keys that pick a printer and a density the way a user does (^P)."""
    if kind == "module":
        return "key Ctrl-P\nkey Down\nkey Down\nkey Enter\nkey Esc\n"
    moves = "key Up\n" * (2 - item) if item < 2 else "key Down\n" * (item - 2)
    return "key Ctrl-P\n" + ("key Down\n" if kind == 24 else "") + "key Enter\n" + moves + "key Enter\nkey Esc\n"


def lines(count):
    return b"".join(johab(f"{i + 1:03d} 한글 글자 찍기 가나다라마바사 ") + b"KEVO print\r\n" for i in range(count))


def setup(s, document):
    s.program_dir()
    for name in PRINTER_FONTS:
        s.install(s.built(name), s.z, name)
    s.write(s.c, "DOC.HAN", document)


def run_kevo(s, script, printer_options, env=None):
    path = os.path.join(s.tmp, "print.script")
    with open(path, "w") as f:
        f.write(script)
    command = [s.built("dospc"), "--headless", "--script", path, *printer_options,
               "--drive", "C=" + s.c, "--drive", "Z=" + s.z, "Z:\\KEVO.EXE", "DOC.HAN"]
    done = subprocess.run(command, cwd=s.tmp, capture_output=True, timeout=100,
                          env=dict(os.environ, **(env or {})))
    check(done.returncode == 0, f"KEVO ended with {done.returncode}: {done.stderr[-400:]!r}")
    return done


def pdf_info(pdf):
    check(os.path.exists(pdf), f"no {pdf}")
    done = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True)
    check(done.returncode == 0, f"pdfinfo cannot read {pdf}: {done.stderr}")
    info = {}
    for line in done.stdout.splitlines():
        key, _, value = line.partition(":")
        info[key.strip()] = value.strip()
    return info


def pages_match(s, kind, item, paper, expected_pages=3):
    """KEVO's stream and KEVO's PDF of the same print: same pages, dot for dot."""
    script = START + choose(kind, item) + PRINT + QUIT
    stream = os.path.join(s.tmp, "stream.prn")
    pdf = os.path.join(s.tmp, f"{kind}-{paper}.pdf")
    run_kevo(s, script, ["--printer", stream])
    run_kevo(s, script, ["--printer-pdf", pdf, "--paper", paper])
    info = pdf_info(pdf)
    check(info["Pages"] == str(expected_pages), f"{kind}-pin on {paper}: {info['Pages']} pages")
    check(info["Page size"].startswith(SIZES[paper]), f"{paper}: the page is {info['Page size']}")
    done = subprocess.run([s.fixture("vprinter_check"), stream, pdf, paper], capture_output=True, text=True)
    check(done.returncode == 0, f"{kind}-pin on {paper}: {done.stdout}{done.stderr}")


def three_pages(s, paper):
    need("pdftoppm")
    setup(s, lines(150))
    pages_match(s, 8, 2, paper)
    pages_match(s, 24, 1, paper)


@case
def three_pages_on_a4(s):
    """150 lines: three pages of A4, 8-pin 120 dpi and 24-pin 180 dpi, as the printer's raster."""
    three_pages(s, "a4")


@case
def three_pages_on_letter(s):
    """The same on letter paper: a full page fits, no blank page follows."""
    three_pages(s, "letter")


@case
def three_pages_on_fanfold(s):
    three_pages(s, "fanfold")


@case
def second_print_makes_its_own_file(s):
    """Two prints in one run: FILE.pdf and FILE-2.pdf, or print-001/002.pdf in a directory."""
    need("pdfinfo")
    setup(s, lines(70))
    out = os.path.join(s.tmp, "out.pdf")
    run_kevo(s, START + PRINT + PRINT + QUIT, ["--printer-pdf", out])
    for name in ("out.pdf", "out-2.pdf"):
        check(pdf_info(os.path.join(s.tmp, name))["Pages"] == "2", f"{name} is not the whole print")
    jobs = os.path.join(s.tmp, "jobs")
    os.mkdir(jobs)
    run_kevo(s, START + PRINT + PRINT + QUIT, ["--printer-pdf", jobs])
    check(sorted(os.listdir(jobs)) == ["print-001.pdf", "print-002.pdf"], f"in the directory: {os.listdir(jobs)}")


@case
def module_printer_text_is_searchable(s):
    """The module printer's PDF holds the document's Korean text."""
    need("pdftotext")
    document = johab("한글 글자 찍기 시험") + b" KEVO\r\n" + johab("둘째 줄의 글") + b"\r\n"
    setup(s, document)
    pdf = os.path.join(s.tmp, "module.pdf")
    run_kevo(s, START + choose("module") + PRINT + QUIT, ["--printer-pdf", pdf])
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True).stdout.decode()
    for want in ("한글 글자 찍기 시험 KEVO", "둘째 줄의 글"):
        check(want in text, f"{want!r} is not in the PDF's text: {text!r}")


if __name__ == "__main__":
    sys.exit(startup.run_cases(CASES, snapshots=True))
