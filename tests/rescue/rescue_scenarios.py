#!/usr/bin/env python3
"""Rescue of unsaved text: KEVO.EXE under dospc --headless, ended abnormally
in the middle of typing.

    rescue_scenarios.py --list | CASE --dist DIR --fixtures DIR --fonts DIR --snapshots DIR

Each case types English and Hangul into a new document, waits until KEVO has
taken every key, then kills KEVO.EXE (SIGKILL, SIGSEGV), sends dospc SIGTERM
or SIGHUP, or lets the script run out while KEVO waits. The rescue directory
must then hold one file with every byte typed; the next start of KEVO shows
a box about it (once), and a normal end leaves no rescue file.
"""
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import scenario  # noqa: E402
from scenario import check  # noqa: E402

# KEVO starts in Hangul mode: English first, then a syllable still being composed.
TYPED = """\
key Shift-Space
type hello world
key Enter
key Shift-Space
type gksrmf
"""


def expected():
    return b"hello world\r\n" + scenario.johab("한글")


def start(s, script, args=("LETTER.HAN",), clock="real"):
    path = os.path.join(s.tmp, "keys.script")
    with open(path, "w") as f:
        f.write(script)
    env = dict(os.environ, XDG_STATE_HOME=os.path.join(s.tmp, "state"))
    return subprocess.Popen([s.built("dospc"), "--headless", "--clock", clock, "--script", path,
                             "--drive", "C=" + s.c, "--drive", "Z=" + s.z, "Z:\\KEVO.EXE", *args],
                            cwd=s.tmp, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == pid:
                found.append(int(entry))
    return found


def typed_then(s, deliver, typed=TYPED):
    """Types, waits until KEVO waits for the next key, then `deliver`s the blow."""
    reached = os.path.join(s.tmp, "reached.txt")
    # Steps that keep KEVO waiting for keys for a while, on the real clock.
    p = start(s, typed + f"text {reached}\n" + "wait 100\n" * 300)
    for _ in range(300):
        if os.path.exists(reached):
            break
        time.sleep(0.05)
    check(os.path.exists(reached), "KEVO took the typed keys")
    kevo = children(p.pid)
    check(len(kevo) == 1, f"one KEVO.EXE under dospc, not {kevo}")
    deliver(p, kevo[0])
    _, err = p.communicate(timeout=30)
    return p.returncode, err.decode("latin-1")


def rescued(s):
    d = os.path.join(s.tmp, "state", "kevo", "rescue")
    return d, sorted(n for n in os.listdir(d) if not n.startswith(".")) if os.path.isdir(d) else []


def expect_rescue(s, status, err, want_status):
    check(status == want_status, f"dospc status {status}, want {want_status}: {err}")
    d, names = rescued(s)
    check(len(names) == 1 and names[0].startswith("LETTER-") and names[0].endswith(".HAN"),
          f"one rescue file named after the document, not {names}: {err}")
    got = open(os.path.join(d, names[0]), "rb").read()
    check(got == expected(), f"rescued {got!r}, typed {expected()!r}")
    check(f"rescued in {d}/{names[0]}" in err, f"dospc says where: {err}")


def killed(signal_number):
    def case(s):
        s.program_dir()
        status, err = typed_then(s, lambda p, kevo: os.kill(kevo, signal_number))
        # A crash is status 255 (or 1 when AddressSanitizer reports it itself).
        check(status in (255, 1), f"dospc reports the crash, status {status}: {err}")
        expect_rescue(s, status, err, status)
    return case


def dospc_ended(signal_number):
    def case(s):
        s.program_dir()
        status, err = typed_then(s, lambda p, kevo: p.send_signal(signal_number))
        expect_rescue(s, status, err, -signal_number)
    return case


def both_windows_are_rescued(s):
    s.program_dir()
    status, err = typed_then(s, lambda p, kevo: os.kill(kevo, signal.SIGKILL),
                             TYPED + "key Alt-O\nkey Shift-Space\ntype second window\n")
    d, names = rescued(s)
    check(len(names) == 2, f"two rescue files, not {names}: {err}")
    texts = {n.split("-")[0]: open(os.path.join(d, n), "rb").read() for n in names}
    check(texts == {"LETTER": expected(), "NONAME2": b"second window"}, f"rescued {texts}")


def the_run_ended_under_kevo(s):
    # The front end ends the run while KEVO waits for a key, as a second close
    # of the window does: here the script runs out.
    s.program_dir()
    p = start(s, TYPED, clock="virtual")
    _, err = p.communicate(timeout=30)
    expect_rescue(s, p.returncode, err.decode("latin-1"), 124)


def rescued_text_is_reported_at_the_next_start(s):
    s.program_dir()
    status, err = typed_then(s, lambda p, kevo: os.kill(kevo, signal.SIGKILL))
    expect_rescue(s, status, err, status)
    os.environ["XDG_STATE_HOME"] = os.path.join(s.tmp, "state")
    # The box waits for ESC: Alt-X does not end KEVO, the script runs out.
    check(s.run(args=("LETTER.HAN",), script="key Alt-X\n").status == 124,
          "a box waits for ESC at the next start")
    shutil.copy(os.path.join(s.tmp, "dospc-last.png"), os.path.join(s.opts.snapshots, "rescue_report.png"))
    check(s.run(args=("LETTER.HAN",), script="key Alt-X\n").status == 0, "the rescue is reported once")
    check(len(rescued(s)[1]) == 1, "the rescued file stays")


def a_normal_end_rescues_nothing(s):
    s.program_dir()
    # Alt-X asks about saving: n moves the bar to "no", Enter takes it.
    p = start(s, TYPED + "key Alt-X\ntype n\nkey Enter\n")
    _, err = p.communicate(timeout=30)
    check(p.returncode == 0, f"status {p.returncode}: {err}")
    check(rescued(s)[1] == [], f"no rescue file: {rescued(s)[1]}")


CASES = {
    "sigkill_to_kevo": killed(signal.SIGKILL),
    "sigsegv_to_kevo": killed(signal.SIGSEGV),
    "sigterm_to_dospc": dospc_ended(signal.SIGTERM),
    "sighup_to_dospc": dospc_ended(signal.SIGHUP),
    "the_run_ended_under_kevo": the_run_ended_under_kevo,
    "both_windows_are_rescued": both_windows_are_rescued,
    "rescued_text_is_reported_at_the_next_start": rescued_text_is_reported_at_the_next_start,
    "a_normal_end_rescues_nothing": a_normal_end_rescues_nothing,
}

if __name__ == "__main__":
    sys.exit(scenario.run_cases(CASES, snapshots=True))
