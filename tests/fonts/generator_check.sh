#!/bin/sh
# Regenerates the font data into a temporary directory and compares it with
# the committed files. Exit 77 (skipped) when a source is not installed.
fontgen="$1"; fonts="$2"; hanja="$3"
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/fonts" "$tmp/hanja"
"$fontgen" "$tmp/fonts" "$tmp/hanja"
status=$?
[ $status -eq 3 ] && exit 77
[ $status -ne 0 ] && exit 1
for f in hangul.bin english.bin symbol.bin; do
    cmp "$tmp/fonts/$f" "$fonts/$f" || exit 1
done
for f in KEVOHJ.FNT KEVO.DIC; do
    cmp "$tmp/hanja/$f" "$hanja/$f" || exit 1
done
