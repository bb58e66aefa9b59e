#!/bin/bash
# Builds the Debian package from a build directory, unpacks it into a temporary
# root and runs the install scenarios on that read-only tree; lintian's errors
# (when lintian is there) fail it, its warnings are shown.
# Usage: scripts/package_check.sh [BUILD_DIR]   (default build, relative to the repository)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
scenarios="$root/tests/install/install_scenarios.py"

rm -f "$build"/kevo_*.deb
(cd "$build" && cpack -G DEB >/dev/null 2>&1) || { echo "package_check: cpack failed" >&2; exit 1; }
deb="$(ls "$build"/kevo_*.deb)"
echo "package_check: $(basename "$deb")"
dpkg-deb -I "$deb" | grep -E '^ (Depends|Installed-Size):'

work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
failed=0
for name in $(python3 "$scenarios" --list | tr ';' ' '); do
    if python3 "$scenarios" "$name" --tree "$work/root/usr" >"$work/$name.log" 2>&1; then
        echo "package_check: $name passed"
    else
        echo "package_check: $name FAILED" >&2
        cat "$work/$name.log" >&2
        failed=1
    fi
done
if command -v lintian >/dev/null; then
    if lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1; then
        echo "package_check: lintian found no errors"
    else
        echo "package_check: lintian found errors" >&2
        failed=1
    fi
    grep -v 'root privileges' "$work/lintian.log" || true
else
    echo "package_check: lintian is not installed, not run"
fi
exit $failed
