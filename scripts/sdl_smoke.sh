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

# The window, at scale 1, photographed once the program has printed its line.
cat > window.sh <<EOS
set -u
"$dospc" --scale 1 --drive "T=$programs" 'T:\\SMOKE.EXE' "$seconds" 2>window.log &
pc=\$!
if command -v xwininfo >/dev/null; then
    for i in \$(seq 50); do
        xwininfo -name dospc >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 1.5
else
    sleep 3
fi
timeout 10 import -window dospc shot.png
wait \$pc
echo \$? > status
EOS
SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash window.sh

status="$(cat status 2>/dev/null || echo none)"
[ "$status" = 0 ] || { echo "sdl_smoke: dospc ended with status $status" >&2; cat window.log >&2; exit 1; }
[ -s shot.png ] || { echo "sdl_smoke: no screenshot of the window" >&2; exit 1; }
size="$(identify -format '%wx%h' shot.png)"
[ "$size" = 640x400 ] || { echo "sdl_smoke: window is $size, not 640x400" >&2; exit 1; }
if ! differing="$(compare -metric AE expected.png shot.png null: 2>&1)"; then
    echo "sdl_smoke: the window differs from the headless screen in $differing dots" >&2
    cp shot.png "$root/sdl-smoke-window.png" 2>/dev/null || true
    exit 1
fi
echo "sdl_smoke: the window shows the expected screen"
