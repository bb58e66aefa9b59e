#!/bin/sh
# Regenerates the printer fonts into a temporary directory and compares them
# with the committed files. Exit 77 (skipped) when a source font is missing.
printfonts="$1"; data="$2"
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
"$printfonts" "$tmp"
status=$?
[ $status -eq 3 ] && exit 77
[ $status -ne 0 ] && exit 1
for f in english.prf hanja.prf but1han.prf but2han.prf handhan.prf; do
    cmp "$tmp/$f" "$data/$f" || exit 1
done
