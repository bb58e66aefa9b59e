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
sys.path.insert(0, os.path.dirname(HERE))
import scenario  # noqa: E402
from scenario import QUIT, START, check, johab, png_image  # noqa: E402

PRINT = "key Alt-P\nkey Enter\nwait 500\n"
PRINTER_FONTS = ("but1han.prf", "but2han.prf", "handhan.prf", "english.prf", "hanja.prf")
SIZES = {"a4": "595.276 x 841.89", "letter": "612 x 792", "fanfold": "612 x 792"}

CASES, case = scenario.case_table()


def need(tool):
    if not shutil.which(tool):
        raise scenario.Skip(f"{tool} is not installed (poppler-utils / cups)")


def choose(kind, item=None):
    """The keys that pick a printer and a density the way a user does (^P); a density list
    opens on the density in use, at the start 120 dpi (8-pin, item 2) or 180 dpi (24-pin, item 1)."""
    if kind == "module":
        return "key Ctrl-P\nkey Down\nkey Down\nkey Enter\nkey Esc\n"
    start = 1 if kind == 24 else 2
    item = start if item is None else item
    moves = "key Up\n" * (start - item) if item < start else "key Down\n" * (item - start)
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
def pdf_is_whole_when_the_pc_is_killed(s):
    """The PC killed right after the print: the PDF is there and complete; a target that
    cannot be written is refused at the start."""
    need("pdfinfo")
    setup(s, lines(70))
    out = os.path.join(s.tmp, "out.pdf")
    script = os.path.join(s.tmp, "kill.script")
    with open(script, "w") as f:
        f.write(START + PRINT + "wait 30000\n" + QUIT)
    pc = subprocess.Popen([s.built("dospc"), "--headless", "--clock", "real", "--script", script,
                           "--printer-pdf", out, "--drive", "C=" + s.c, "--drive", "Z=" + s.z,
                           "Z:\\KEVO.EXE", "DOC.HAN"], cwd=s.tmp, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    try:
        for _ in range(200):
            if os.path.exists(out):
                break
            time.sleep(0.05)
        pc.kill()
    finally:
        pc.wait()
    check(pdf_info(out)["Pages"] == "2", "the PDF of the finished job is not whole")
    done = subprocess.run([s.built("dospc"), "--headless", "--printer-pdf", "/nonexistent/dir/out.pdf",
                           "Z:\\KEVO.EXE"], capture_output=True, text=True)
    check(done.returncode == 2 and "cannot write print jobs into /nonexistent/dir/" in done.stderr,
          f"an unwritable target: {done.returncode} {done.stderr!r}")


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


CUPSD_CONF = """Listen 127.0.0.1:{port}
LogLevel info
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
"""

CUPS_FILES_CONF = """ServerRoot {root}
RequestRoot {root}/spool
TempDir {root}/tmp
CacheDir {root}/cache
StateDir {root}/state
AccessLog {root}/log/access_log
ErrorLog {root}/log/error_log
PageLog {root}/log/page_log
FileDevice Yes
Sandboxing relaxed
"""


def free_port():
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


def start_cupsd(root):
    """A print scheduler of the test's own: private configuration, a high port."""
    if not shutil.which("cupsd") or not shutil.which("lpadmin"):
        raise scenario.Skip("cupsd is not installed (cups)")
    port = free_port()
    # The scheduler's filters run as another user: they must reach the files.
    os.chmod(os.path.dirname(root), 0o711)
    for d in ("spool", "tmp", "cache", "state", "log", "out"):
        os.makedirs(os.path.join(root, d))
    os.chmod(root, 0o777)
    os.chmod(os.path.join(root, "out"), 0o777)
    with open(os.path.join(root, "cupsd.conf"), "w") as f:
        f.write(CUPSD_CONF.format(port=port))
    with open(os.path.join(root, "cups-files.conf"), "w") as f:
        f.write(CUPS_FILES_CONF.format(root=root))
    cupsd = subprocess.Popen(["cupsd", "-f", "-c", os.path.join(root, "cupsd.conf"),
                              "-s", os.path.join(root, "cups-files.conf")],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    for _ in range(100):
        if cupsd.poll() is not None:
            raise scenario.Skip("cupsd cannot start here: " + cupsd.stderr.read().decode()[-300:])
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return cupsd, f"127.0.0.1:{port}"
        except OSError:
            time.sleep(0.1)
    cupsd.terminate()
    raise scenario.Skip("cupsd did not listen within 10 seconds")


def wait_for_file(path, server):
    """The queue's file device, once the scheduler has no job left."""
    for _ in range(300):
        pending = subprocess.run(["lpstat", "-h", server, "-o"], capture_output=True, text=True).stdout
        if os.path.exists(path) and not pending.strip():
            return
        time.sleep(0.1)
    check(False, f"the print system wrote no {path}")


@case
def print_queue_gets_each_job(s):
    """--printer-queue=NAME and --printer-queue: the job reaches the queue as PDF, three A4 pages."""
    need("pdfinfo")
    setup(s, lines(150))
    root = os.path.join(s.tmp, "cups")
    cupsd, server = start_cupsd(root)
    try:
        out = os.path.join(root, "out")
        ppd = os.path.join(HERE, "pdf_file_printer.ppd")
        for queue in ("named", "standard"):
            done = subprocess.run(["lpadmin", "-h", server, "-p", queue, "-E", "-v",
                                   f"file://{out}/{queue}.pdf", "-P", ppd], capture_output=True, text=True)
            check(done.returncode == 0, f"lpadmin: {done.stderr}")
        subprocess.run(["lpadmin", "-h", server, "-d", "standard"], check=True, capture_output=True)
        env = {"CUPS_SERVER": server}
        for option, queue in (("--printer-queue=named", "named"), ("--printer-queue", "standard")):
            run_kevo(s, START + PRINT + QUIT, [option], env)
            wait_for_file(os.path.join(out, queue + ".pdf"), server)
            info = pdf_info(os.path.join(out, queue + ".pdf"))
            check(info["Pages"] == "3", f"the {queue} queue printed {info['Pages']} pages")
            check(info["Page size"].startswith("595"), f"the {queue} queue's page: {info['Page size']}")
    finally:
        cupsd.terminate()
        cupsd.wait()


def program_with_wrapper(s, document):
    """Z: as an installed KEVO: the wrapper and dospc beside KEVO.EXE and its configuration."""
    setup(s, document)
    for name in ("dospc", "libdospc_printer.so", "kevo", "kevo-print"):
        s.install(s.built(name), s.z, name)
        os.chmod(os.path.join(s.z, name), 0o755)
    return os.path.join(s.z, "kevo")


def kevo(wrapper, s, *args, env=None):
    config = {"XDG_CONFIG_HOME": os.path.join(s.tmp, "config")}
    return subprocess.run([wrapper, *args], cwd=s.c, capture_output=True, text=True, timeout=100,
                          env=dict(os.environ, **config, **(env or {})))


@case
def kevo_print_makes_a_pdf(s):
    """kevo --print DOC --pdf OUT.pdf with the printer and paper picked on the command line."""
    need("pdftotext")
    wrapper = program_with_wrapper(s, lines(150))
    out = os.path.join(s.tmp, "out.pdf")
    done = kevo(wrapper, s, "--print", "DOC.HAN", "--pdf", out, "--printer-kind", "24", "--dpi", "180",
                "--paper", "letter")
    check(done.returncode == 0, f"kevo --print ended with {done.returncode}: {done.stderr}")
    info = pdf_info(out)
    check(info["Pages"] == "3" and info["Page size"].startswith("612 x 792"), f"the PDF: {info}")
    # The module printer: the document's text in the PDF.
    done = kevo(wrapper, s, "--print", os.path.join(s.c, "DOC.HAN"), "--pdf", s.tmp, "--printer-kind", "module")
    check(done.returncode == 0, f"kevo --print (module) ended with {done.returncode}: {done.stderr}")
    text = subprocess.run(["pdftotext", "-layout", os.path.join(s.tmp, "DOC.pdf"), "-"],
                          capture_output=True).stdout.decode()
    words = "150 한글 글자 찍기 가나다라마바사 KEVO print".split()
    check(any(line.split() == words for line in text.splitlines()), f"the module printer's text: {text[-300:]!r}")


@case
def kevo_print_refuses_what_it_cannot_print(s):
    """A missing document, a density the printer lacks, no output: status 2 and the reason."""
    wrapper = program_with_wrapper(s, lines(3))
    for args, message in ((["--print", "NONE.HAN", "--pdf", "x.pdf"], "no document NONE.HAN"),
                          (["--print", "DOC.HAN", "--pdf", "x.pdf", "--printer-kind", "24", "--dpi", "240"],
                           "not 240 dpi"),
                          (["--print", "DOC.HAN"], "needs --pdf"),
                          (["--print", "DOC.HAN", "--pdf", "x.pdf", "--printer-kind", "9"], "not 9")):
        done = kevo(wrapper, s, *args)
        check(done.returncode == 2 and message in done.stderr, f"{args}: {done.returncode} {done.stderr!r}")
    check(not os.path.exists(os.path.join(s.c, "x.pdf")), "a refused print wrote a PDF")


@case
def kevo_print_to_a_queue(s):
    """kevo --print DOC --queue NAME hands the PDF to the print system."""
    need("pdfinfo")
    wrapper = program_with_wrapper(s, lines(70))
    root = os.path.join(s.tmp, "cups")
    cupsd, server = start_cupsd(root)
    try:
        out = os.path.join(root, "out", "office.pdf")
        subprocess.run(["lpadmin", "-h", server, "-p", "office", "-E", "-v", "file://" + out,
                        "-P", os.path.join(HERE, "pdf_file_printer.ppd")], check=True, capture_output=True)
        done = kevo(wrapper, s, "--print", "DOC.HAN", "--queue", "office", env={"CUPS_SERVER": server})
        check(done.returncode == 0, f"kevo --print --queue ended with {done.returncode}: {done.stderr}")
        wait_for_file(out, server)
        check(pdf_info(out)["Pages"] == "2", "the queue did not print the two pages")
    finally:
        cupsd.terminate()
        cupsd.wait()


STYLES = (johab("한글 명조 ") + b"~1Serif ~2Sans ~3Bold ~4Italic ~5Oblique~0 ~~tilde\r\n" +
          b"~B" + johab("굵게") + b"~b ~U" + johab("밑줄") + b"~u ~R" + johab("반전") + b"~r ~F" +
          johab("그늘") + b"~f ~H" + johab("외곽") + b"~h ~S" + johab("그림자") + b"~s ~D" + johab("넓게") + b"~d\r\n" +
          b"~J" + johab("크게 찍기") + b"~k\r\n" +
          b"\xD4\xDA\xD4\xC4\xD4\xC2\xD4\xC4\xD4\xBF\r\n\xD4\xB3  \xD4\xB3  \xD4\xB3\r\n" +
          b"\xD4\xC0\xD4\xC4\xD4\xC1\xD4\xC4\xD4\xD9\r\n" +
          b"\xE0\x31\xE0\x32\xE0\x91 " + johab("漢字 ※☆★○●◎◇◆□■△▲") + b"\r\n")

# (kind, item of its density list, name) for every choice the printer lists offer.
EVERY_PRINTER = ([(8, i, f"8pin-{d}") for i, d in enumerate(("240", "120", "120-2", "90", "80", "72", "60"))] +
                 [(24, i, f"24pin-{d}") for i, d in enumerate(("360", "180", "120", "90", "60"))])
GOLDEN = ("8pin-120-2", "24pin-180")


def read_png(path):
    """An RGB PNG (as pdftoppm writes it) as (width, height, rows of grey bytes: the red channel)."""
    page = png_image.read_png(path)
    return page.width, page.height, [page.row(y)[::3] for y in range(page.height)]


def page_png(pdf, out):
    """The top of the first page at 150 dpi, where the lines are."""
    subprocess.run(["pdftoppm", "-png", "-gray", "-r", "150", "-f", "1", "-l", "1", "-x", "0", "-y", "0",
                    "-W", "1240", "-H", "420", "-singlefile", pdf, out[:-4]], check=True)
    return out


@case
def every_printer_and_density(s):
    """Style codes, boxes, Hanja and symbols on every printer and density, dot for dot; two golden pages."""
    need("pdftoppm")
    setup(s, STYLES)
    stream = os.path.join(s.tmp, "stream.prn")
    for kind, item, name in EVERY_PRINTER:
        script = START + choose(kind, item) + PRINT + QUIT
        pdf = os.path.join(s.tmp, name + ".pdf")
        run_kevo(s, script, ["--printer", stream])
        run_kevo(s, script, ["--printer-pdf", pdf])
        done = subprocess.run([s.fixture("vprinter_check"), stream, pdf, "a4"], capture_output=True, text=True)
        check(done.returncode == 0 and "pages 1" in done.stdout, f"{name}: {done.stdout}{done.stderr}")
        png = page_png(pdf, os.path.join(s.opts.snapshots, f"vprinter-{name}.png"))
        if name in GOLDEN:
            w, h, got = read_png(png)
            golden = os.path.join(HERE, "golden", name + ".png")
            check(os.path.exists(golden), f"no golden page {golden} (look at {png})")
            gw, gh, want = read_png(golden)
            check((w, h) == (gw, gh), f"{name}: {w}x{h}, the golden page is {gw}x{gh}")
            off = sum(1 for y in range(h) for x in range(w) if abs(got[y][x] - want[y][x]) > 48)
            check(off <= w * h // 1000, f"{name}: {off} pixels differ from golden/{name}.png (see {png})")
    pdf = os.path.join(s.tmp, "module.pdf")
    run_kevo(s, START + choose("module") + PRINT + QUIT, ["--printer-pdf", pdf])
    page_png(pdf, os.path.join(s.opts.snapshots, "vprinter-module.png"))
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True).stdout.decode()
    for want in ("伽佳感 漢字", "※☆★", "┌─┬─┐", "└─┴─┘"):
        check(want in text, f"the module printer's Hanja, symbols and boxes: {want!r} not in {text!r}")


if __name__ == "__main__":
    sys.exit(scenario.run_cases(CASES, snapshots=True))
