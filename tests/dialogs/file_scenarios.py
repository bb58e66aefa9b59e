#!/usr/bin/env python3
"""Documents loaded and saved by KEVO on real files, run under dospc --headless.

    file_scenarios.py --list
    file_scenarios.py CASE --dist DIR --fixtures DIR --fonts DIR --snapshots DIR

Johab text made with iconv from Korean text found on this machine goes
through a load and a save byte for byte; the backup, a read-only target, a
full disk and a drive whose door is open are met as a user meets them. Runs
use the start-up scenarios' program and starting directories. Exit status 0
passes, 77 skips (a program of the build is not there yet).
"""
import gettext
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import scenario  # noqa: E402
from scenario import QUIT, START, check, johab, png_pixels  # noqa: E402

# To the end of the text, English input, one more character.
APPEND_BANG = "key Ctrl-PgDn\nkey Shift-Space\ntype !\n"

# Used when the machine has no Korean message catalogue; also always appended,
# for Hanja and symbols among the 2-byte codes.
FIXED = "가을 하늘 공활한데 높고 구름 없이\n漢字 ※ ① 「따옴표」 KEVO 2.2 test!"

CASES, case = scenario.case_table()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def korean_text(limit=40):
    """Lines of Hangul and ASCII from a Korean message catalogue, then FIXED."""
    lines = []
    for mo in sorted(glob.glob("/usr/share/locale/ko/LC_MESSAGES/*.mo")):
        try:
            with open(mo, "rb") as f:
                catalogue = gettext.GNUTranslations(f)._catalog
        except (OSError, ValueError):
            continue
        for message in catalogue.values():
            for line in str(message).split("\n"):
                line = line.strip()
                hangul = any("\uac00" <= c <= "\ud7a3" for c in line)
                plain = all(" " <= c <= "~" or "\uac00" <= c <= "\ud7a3" for c in line)
                if hangul and plain and len(line) <= 60:
                    lines.append(line)
        if len(lines) >= limit:
            break
    return "\r\n".join(lines[:limit] + FIXED.split("\n"))


def run_with_drive(s, drive, script, args=()):
    """A run with one more mounted drive (the options go before the program)."""
    return s.run(program="--drive", args=[drive, "Z:\\KEVO.EXE", *args], script=script)


def snap(s, name):
    return os.path.join(s.opts.snapshots, f"files_{name}.png")


def round_trip(s, name, text, first="", what="the letter"):
    """NAME holding text loads; keys `first`, then one character typed at the end and F2: the
    file is text and the character, NAME's .BAK the text as it was."""
    s.program_dir()
    check(len(text) > 200 and b"\t" not in text, "no usable Korean text")
    s.write(s.c, name, text)
    r = s.run(args=[name], script=first + APPEND_BANG + "key F2\n" + QUIT)
    r.expect(0)
    check(read(os.path.join(s.c, name)) == text + b"!", f"{what} did not come back byte for byte")
    check(read(os.path.join(s.c, name.split(".")[0] + ".BAK")) == text, f"the backup is not {what} as it was")


@case
def johab_round_trip_with_backup(s):
    """A named Johab letter loads byte for byte; F2 saves it and keeps the old one as LETTER.BAK."""
    round_trip(s, "LETTER.HAN", johab(korean_text()))


@case
def read_only_target(s):
    """F2 onto a read-only file shows a box (message 42), writes nothing and keeps the text modified."""
    s.program_dir()
    path = os.path.join(s.c, "LETTER.HAN")
    s.write(s.c, "LETTER.HAN", b"read only")
    os.chmod(path, 0o444)
    shots = {n: snap(s, "read_only_" + n) for n in ("editor", "error", "question")}
    script = (APPEND_BANG + f"snap {shots['editor']}\n" + "key F2\n" + f"snap {shots['error']}\n" + "key Esc\n" +
              QUIT + f"snap {shots['question']}\n" + "key Right\nkey Enter\n")
    r = s.run(args=["LETTER"], script=script)
    r.expect(0)
    check(read(path) == b"read only", "the read-only file was written")
    check(not os.path.exists(os.path.join(s.c, "LETTER.BAK")), "a backup was made of a file that cannot be saved")
    check(png_pixels(shots["error"]) != png_pixels(shots["editor"]), "no message for the read-only file")
    check(os.path.exists(shots["question"]), "quitting did not ask about the unsaved text")


@case
def full_disk(s):
    """A short write on a full disk shows a box; the text stays modified, so quitting can still save it."""
    s.program_dir()
    text = johab("디스크가 가득 찼을 때에도 글은 남아 있어야 합니다")
    s.write(s.c, "LETTER.HAN", text)
    shots = {n: snap(s, "full_disk_" + n) for n in ("editor", "error")}
    script = (APPEND_BANG + f"snap {shots['editor']}\n" + "full C on\n" + "key F2\n" + f"snap {shots['error']}\n" +
              "key Esc\n" + "full C off\n" + QUIT + "key Enter\n")
    r = s.run(args=["LETTER"], script=script)
    r.expect(0)
    check(png_pixels(shots["error"]) != png_pixels(shots["editor"]), "no message for the full disk")
    check(read(os.path.join(s.c, "LETTER.HAN")) == text + b"!", "the text was lost after the full disk")


@case
def utf8_round_trip(s):
    """A UTF-8 text with LF line ends loads; F2 unchanged and F2 with one character added write it back as UTF-8."""
    round_trip(s, "NOTE.TXT", korean_text().replace("\r\n", "\n").encode("utf-8"), "key F2\n", "the UTF-8 text")


@case
def clipboard_round_trip(s):
    """The host clipboard pasted with Shift+Ins and copied back with Ctrl+Ins gives the same text; F2 saves it as Johab."""
    s.program_dir()
    korean = "가을 하늘 漢字"
    out = os.path.join(s.c, "clip.out")
    script = (f"clipboard {korean}\\n┌─┐ ☆\\n\n" + "key Shift-Ins\n" + "clipboard nothing\n" + "key Ctrl-Ins\n" +
              f"clipboard-save {out}\n" + "key F2\n" + QUIT)
    r = s.run(args=["CLIP"], script=script)
    r.expect(0)
    check(read(out) == f"{korean}\n┌─┐ ☆\n".encode("utf-8"), f"the clipboard came back as {read(out)!r}")
    box = b"\xd4\xda\xd4\xc4\xd4\xbf \xd4\xa0"
    check(read(os.path.join(s.c, "CLIP.HAN")) == johab(korean) + b"\r\n" + box + b"\r\n",
          "the pasted text was not saved as its Johab codes")


def expect_files(directory, expected):
    """The files of `directory` are exactly `expected` (name: bytes): no temporary file is left."""
    found = {n: read(os.path.join(directory, n)) for n in sorted(os.listdir(directory))
             if os.path.isfile(os.path.join(directory, n))}
    check(found == expected, f"files {found}, expected {expected}")


@case
def full_disk_keeps_the_last_good_copy(s):
    """F2 on a full disk leaves LETTER.HAN and LETTER.BAK as they were; the next F2 keeps the good version."""
    s.program_dir()
    s.write(s.c, "LETTER.HAN", b"version one")
    s.write(s.c, "LETTER.BAK", b"version zero")
    script = APPEND_BANG + "full C on\nkey F2\nkey Esc\nfull C off\nkey F2\n" + QUIT
    s.run(args=["LETTER"], script=script).expect(0)
    expect_files(s.c, {"LETTER.BAK": b"version one", "LETTER.HAN": b"version one!"})


@case
def io_fault_keeps_both_files(s):
    """A device fault met while writing over another file, given up, leaves it and its backup as they were."""
    s.program_dir()
    s.write(s.c, "LETTER.HAN", b"letter")
    s.write(s.c, "OTHER.HAN", b"other")
    s.write(s.c, "OTHER.BAK", b"other backup")
    # Alt-W onto OTHER: the fault comes once the overwrite question is answered;
    # ESC gives it up. Then the letter is saved under its own name.
    script = (APPEND_BANG + "key Alt-W\ntype other\nkey Enter\nioerror C on\nkey Enter\nkey Esc\n" +
              "ioerror C off\nkey F2\n" + QUIT)
    s.run(args=["LETTER"], script=script).expect(0)
    expect_files(s.c, {"LETTER.BAK": b"letter", "LETTER.HAN": b"letter!",
                       "OTHER.BAK": b"other backup", "OTHER.HAN": b"other"})


@case
def huge_tab_size_is_taken_as_64(s):
    """A tab size of 600 in KEVO.CNF expands TABs to 64 columns; a full-length file loads whole and saves."""
    s.program_dir(config=scenario.config_file(tab=600))
    doc = b"a" * 63990 + b"\r\n\t\t\t\t"
    s.write(s.c, "DOC.HAN", doc)
    s.run(args=["DOC"], script=APPEND_BANG + "key F2\n" + QUIT).expect(0)
    expect_files(s.c, {"DOC.BAK": doc, "DOC.HAN": b"a" * 63990 + b"\r\n" + b" " * 256 + b"!"})


@case
def open_door_retry(s):
    """Loading from a drive whose door is open asks; closing it and trying again completes the load."""
    s.program_dir()
    b = os.path.join(s.tmp, "floppy")
    os.makedirs(b)
    doc = johab(korean_text(limit=5))
    s.write(b, "DOC.HAN", doc)
    shots = {n: snap(s, "door_" + n) for n in ("prompt", "question")}
    script = (START + "door B open\n" + "key F3\n" + f"snap {shots['prompt']}\n" + "type b:doc\nkey Enter\n" +
              f"snap {shots['question']}\n" + "door B closed\n" + "key Enter\n" + APPEND_BANG + "key F2\n" + QUIT)
    r = run_with_drive(s, f"B={b},removable", script)
    r.expect(0)
    check(png_pixels(shots["question"]) != png_pixels(shots["prompt"]), "no question for the open door")
    check(read(os.path.join(b, "DOC.HAN")) == doc + b"!", "the load did not complete after the door was closed")
    check(read(os.path.join(b, "DOC.BAK")) == doc, "DOC.BAK is not the document as it was")


@case
def no_document_outside_the_drive(s):
    """A name that walks out of C: through a link named 가 neither loads nor rewrites the file outside."""
    s.program_dir()
    out = os.path.join(s.tmp, "OUT")
    os.makedirs(out)
    letter = johab("드라이브 밖의 편지")
    s.write(out, "LETTER.HAN", letter)
    os.symlink(s.tmp, os.path.join(s.c, "가"))
    script = APPEND_BANG + "key F2\n" + "key Esc\n" + QUIT + "key Right\nkey Enter\n"
    r = s.run(args=["가/OUT\\LETTER.HAN"], script=script)
    check(read(os.path.join(out, "LETTER.HAN")) == letter, "the file outside the drive was rewritten")
    check(sorted(os.listdir(out)) == ["LETTER.HAN"], "a file was made outside the drive")
    r.expect(0)


if __name__ == "__main__":
    sys.exit(scenario.run_cases(CASES, snapshots=True))
