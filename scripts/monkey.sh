#!/bin/bash
# Random key streams through KEVO.EXE built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/): RUNS seeded runs (default 100) of
# MONKEY_KEYS key steps (default 3000) from seed MONKEY_FIRST (default 1).
# A failing seed is shrunk to a short key list, which is printed.
set -euo pipefail
kevo_root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-100}"
. "$kevo_root/scripts/deps.sh"
kevo_install_deps
kevo_build build-asan -DKEVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
python3 "$kevo_root/tests/monkey/monkey.py" --dist "$kevo_root/build-asan/dist" --runs "$runs" \
    --first "${MONKEY_FIRST:-1}" --keys "${MONKEY_KEYS:-3000}" --shrink
