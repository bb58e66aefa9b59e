#!/usr/bin/env python3
"""KEVO printing for real under dospc --headless --printer FILE.

    print_scenarios.py --list
    print_scenarios.py CASE --dist DIR --fixtures DIR --fonts DIR --snapshots DIR

The fixtures directory holds the escp_page tool, which turns the captured
stream into a page image. Exit status 0 passes, 77 skips.
"""
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import scenario  # noqa: E402
from scenario import QUIT, START, check, johab  # noqa: E402

PRINTER_FONTS = ("but1han.prf", "but2han.prf", "handhan.prf", "english.prf", "hanja.prf")

CASES, case = scenario.case_table()


def printer_config(printer_type, clock=0):
    """KEVO.CNF naming a printer (0 8-pin, 1 24-pin, 2 module), VGA, the clock on or off."""
    settings = (printer_type, 0, 0, 0, 0, 0, 0, clock, 0)
    return scenario.HEADER_21 + b"\x1a" + struct.pack("<H4sH13s9H", 2, b"HAN", 4, b"LUMOK.EXE", *settings)


def run_printing(s, script, document, status=None, config=b"default"):
    """KEVO with the printer fonts beside it, a document on C: and the printer captured."""
    s.program_dir(config=config)
    for name in PRINTER_FONTS:
        s.install(s.built(name), s.z, name)
    s.write(s.c, "DOC.HAN", document)
    capture = os.path.join(s.tmp, "printer.prn")
    script_path = os.path.join(s.tmp, "print.script")
    with open(script_path, "w") as f:
        f.write(script)
    command = [s.built("dospc"), "--headless", "--script", script_path, "--printer", capture,
               "--drive", "C=" + s.c, "--drive", "Z=" + s.z]
    if status is not None:
        command += ["--printer-status", status]
    done = subprocess.run(command + ["Z:\\KEVO.EXE", "DOC.HAN"], cwd=s.tmp, capture_output=True, timeout=60)
    check(done.returncode == 0, f"KEVO ended with {done.returncode}")
    with open(capture, "rb") as f:
        return f.read()


def page_image(s, stream_path, name, twenty_four=False):
    tool = s.fixture("escp_page")
    if not os.path.exists(tool):
        raise scenario.Skip("escp_page is not built")
    out = os.path.join(s.opts.snapshots, name + ".png")
    done = subprocess.run([tool, stream_path, out] + (["24"] if twenty_four else []), capture_output=True)
    check(done.returncode == 0, "the stream is no ESC/P the page tool reads: " + done.stderr.decode())
    return out


DOCUMENT = (johab("한글 글자 찍기") + b" KEVO\r\n" + johab("~B굵게~b ~U밑줄~u ~J크게~k") + b"\r\n" +
            b"\xD4\xDA\xD4\xC4\xD4\xBF\r\n\xD4\xB3  \xD4\xB3\r\n\xD4\xC0\xD4\xC4\xD4\xD9\r\n")


@case
def alt_p_prints_to_the_printer(s):
    """Alt-P, Enter: the 8-pin stream of the document, from ESC @ CR to the reset."""
    stream = run_printing(s, START + "key Alt-P\nkey Enter\nwait 500\n" + QUIT, DOCUMENT)
    check(stream.startswith(b"\x1b@\r\x1b*\x01"), "no initialisation before the first row")
    check(stream.endswith(b"\x1b@\x1b3\x24"), "no reset at the end")
    check(stream.count(b"\x1b3\x20\n") == 4, "not four normal line ends (32 units)")
    check(stream.count(b"\x1b3\x08\n") == 2, "not two box-bar line ends (8 units)")
    path = os.path.join(s.tmp, "printer.prn")
    page_image(s, path, "kevo_printed_page")


@case
def ctrl_p_chooses_24_pin_then_prints(s):
    """^P, 24-pin, 180 dpi; Alt-P prints rows of 3 bytes a column with 28-unit lines."""
    script = (START + "key Ctrl-P\nkey Down\nkey Enter\nkey Home\nkey Down\nkey Enter\nkey Esc\n" +
              "key Alt-P\nkey Enter\nwait 500\n" + QUIT)
    stream = run_printing(s, script, DOCUMENT)
    check(stream.startswith(b"\x1b@\r\x1b*\x27"), "the row is not sent with density 39")
    check(stream.count(b"\x1b3\x1c\n") == 4, "not four 28-unit line ends")
    page_image(s, os.path.join(s.tmp, "printer.prn"), "kevo_printed_page_24", twenty_four=True)


@case
def configured_24_pin_prints_its_own_mode(s):
    """A 24-pin printer named in KEVO.CNF: Alt-P sends 180 dpi rows of 3 bytes a column at once."""
    stream = run_printing(s, START + "key Alt-P\nkey Enter\nwait 500\n" + QUIT, DOCUMENT, config=printer_config(1))
    check(stream.startswith(b"\x1b@\r\x1b*\x27"), "the first row is not sent with density 39")
    check(b"\x1b*\x01" not in stream, "a row in the 8-pin mode of the start")
    page_image(s, os.path.join(s.tmp, "printer.prn"), "kevo_configured_24_pin", twenty_four=True)


@case
def printer_off_line_mid_job_loses_nothing(s):
    """The printer goes off line after some lines (the clock on makes each line a script step);
    ESC on its message, the printer back, 예: the stream is that of a run without the outage."""
    document = b"".join(johab("%d번째 줄 " % n) + b"KEVO\r\n" for n in range(1, 41))
    config = printer_config(0, clock=1)
    lines = "wait 1\n" * 60
    whole = run_printing(s, START + "key Alt-P\nkey Enter\n" + lines + QUIT, document, config=config)
    message = os.path.join(s.opts.snapshots, "printer_off_line_message.png")
    question = os.path.join(s.opts.snapshots, "printer_off_line_question.png")
    outage = ("wait 1\n" * 10 + "printer 0x18\n" + f"snap {message}\n" + "key Esc\n" + f"snap {question}\n" +
              "printer 0x90\nkey Enter\n")
    stream = run_printing(s, START + "key Alt-P\nkey Enter\n" + outage + lines + QUIT, document, config=config)
    check(whole.count(b"\x1b3\x20\n") == 41, "the run without the outage did not print the 40 lines and the empty last")
    check(stream == whole, f"{len(stream)} bytes reached the printer instead of the {len(whole)} of the job")


@case
def printer_off_line_asks(s):
    """An off-line printer: its message, then the question; N prints nothing."""
    stream = run_printing(s, START + "key Alt-P\nkey Enter\nkey Esc\ntype n\nkey Enter\n" + QUIT, DOCUMENT, status="0x18")
    check(stream == b"", "bytes went to a printer that was not ready")


if __name__ == "__main__":
    sys.exit(scenario.run_cases(CASES, snapshots=True))
