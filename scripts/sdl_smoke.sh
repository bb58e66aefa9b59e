#!/bin/bash
# Smoke test of the real window: under Xvfb, dospc shows a DOS program's text
# screen, and a screenshot of the window must equal, dot for dot, the screen the
# headless front end draws for the same run.
# Usage: scripts/sdl_smoke.sh [BUILD_DIR]   (default build, relative to the repository)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
dospc="$build/dist/dospc"
programs="$build/tests/frontend"
for f in "$dospc" "$programs/SMOKE.EXE"; do
    [ -x "$f" ] || { echo "sdl_smoke: $f is missing (build first)" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
seconds=6

# The expected screen: the same program and command line, drawn headless.
if ! "$dospc" --headless --screenshot expected.png --drive "T=$programs" 'T:\SMOKE.EXE' "$seconds" \
        2>headless.log; then
    echo "sdl_smoke: the headless run failed:" >&2
    cat headless.log >&2
    exit 1
fi

# The window, at scale 1, once the program has printed its line: its place on
# the screen from xwininfo, its dots from the screen file Xvfb keeps (-fbdir).
cat > window.sh <<EOS
set -u
"$dospc" --scale 1 --drive "T=$programs" 'T:\\SMOKE.EXE' "$seconds" 2>window.log &
pc=\$!
for i in \$(seq 50); do
    xwininfo -name dospc >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 1.5
xwininfo -name dospc >geometry.txt 2>&1
cp "$work/Xvfb_screen0" shot.xwd
wait \$pc
echo \$? > status
EOS
SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24 -fbdir $work" bash window.sh

status="$(cat status 2>/dev/null || echo none)"
[ "$status" = 0 ] || { echo "sdl_smoke: dospc ended with status $status" >&2; cat window.log >&2; exit 1; }
[ -s shot.xwd ] || { echo "sdl_smoke: no picture of the screen" >&2; exit 1; }
field() { sed -n "s/^ *$1: *//p" geometry.txt; }
x="$(field 'Absolute upper-left X')"; y="$(field 'Absolute upper-left Y')"
size="$(field Width)x$(field Height)"
[ "$size" = 640x400 ] || { echo "sdl_smoke: window is $size, not 640x400" >&2; cat geometry.txt >&2; exit 1; }
if ! differing="$(python3 "$root/tests/frontend/window_matches_screen.py" shot.xwd "$x" "$y" 640 400 expected.png)"; then
    echo "sdl_smoke: the window differs from the headless screen: $differing" >&2
    cp expected.png "$root/sdl-smoke-expected.png" 2>/dev/null || true
    cp shot.xwd "$root/sdl-smoke-screen.xwd" 2>/dev/null || true
    exit 1
fi
echo "sdl_smoke: the window shows the expected screen"
