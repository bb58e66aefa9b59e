#!/bin/bash
# The real window under Xvfb: KEVO's window is titled by the program and its
# document, and carries the desktop entry's icon.
# Usage: scripts/window_title_check.sh [BUILD_DIR]   (default build, relative to the repository)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
for tool in xvfb-run xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "window_title_check: $tool is missing" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.config/kevo" "$work/docs"
python3 -c "import sys; sys.path.insert(0, sys.argv[1]); from scenario import config_file
open(sys.argv[2], 'wb').write(config_file(adapter=2))" "$root/tests" "$work/home/.config/kevo/KEVO.CNF"

cat > "$work/window.sh" <<EOS
set -u
cd "$work/docs"
HOME="$work/home" "$build/dist/kevo" LETTER.HAN 2>"$work/kevo.log" &
pc=\$!
for i in \$(seq 100); do
    xwininfo -name "KEVO - LETTER.HAN" >/dev/null 2>&1 && break
    sleep 0.1
done
xprop -name "KEVO - LETTER.HAN" _NET_WM_NAME _NET_WM_ICON 2>&1 | head -2 > "$work/props"
kill \$pc
wait \$pc
EOS
SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1400x1000x24" bash "$work/window.sh" || true

if ! grep -q '_NET_WM_NAME(UTF8_STRING) = "KEVO - LETTER.HAN"' "$work/props"; then
    echo "window_title_check: no window titled \"KEVO - LETTER.HAN\":" >&2
    cat "$work/props" "$work/kevo.log" >&2
    exit 1
fi
if ! grep -q 'Icon (48 x 48)' "$work/props"; then
    echo "window_title_check: the window has no 48x48 icon:" >&2
    cat "$work/props" >&2
    exit 1
fi
echo "window_title_check: the window is titled \"KEVO - LETTER.HAN\" and carries the icon"
