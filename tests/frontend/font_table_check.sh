#!/bin/bash
# The committed 8x16 font table must be what its generator makes from the
# installed console fonts (skipped when they are not installed).
set -euo pipefail
src="$1"
for f in FullGreek-VGA16 Uni2-VGA16; do
    [ -f "/usr/share/consolefonts/$f.psf.gz" ] || { echo "console fonts not installed"; exit 77; }
done
python3 "$src/make_cp437_font.py" | diff -u "$src/cp437_font.cpp" -
