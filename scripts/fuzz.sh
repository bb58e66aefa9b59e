#!/bin/bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) in build-fuzz/ and
# runs each for SECONDS (default 60) from its seeds in tests/fuzz/corpus/.
# New inputs collect in build-fuzz/corpus/; a finding prints the input and
# makes the script fail. FUZZ_TARGETS="a b" runs only those.
set -euo pipefail
kevo_root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
. "$kevo_root/scripts/deps.sh"
kevo_install_deps clang libclang-rt-14-dev
# The build is quiet unless it fails; then its errors are shown.
if ! built=$(CC=clang CXX=clang++ kevo_build build-fuzz -DKEVO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DKEVO_DIRS=pc;shared;kevo;tests/fuzz" 2>&1); then
    echo "$built" | grep -E "error|FAILED" | head -40
    echo "fuzz: the targets do not build"
    exit 1
fi

bin="$kevo_root/build-fuzz/fuzz"
seeds="$kevo_root/tests/fuzz/corpus"
work="$kevo_root/build-fuzz/corpus"
targets="${FUZZ_TARGETS:-$(ls "$seeds")}"
failed=()
for t in $targets; do
    mkdir -p "$work/$t" "$work/$t.findings"
    log="$work/$t.log"
    status=0
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=70000 \
        -print_final_stats=1 -artifact_prefix="$work/$t.findings/" \
        "$work/$t" "$seeds/$t" >"$log" 2>&1 || status=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz $t: ${execs:-?} executions in ${seconds} s, status $status"
    if [ "$status" -ne 0 ]; then
        failed+=("$t")
        grep -E "ERROR|SUMMARY|runtime error|^[a-z_]+: " "$log" | head -20 || true
        for f in "$work/$t.findings"/*; do
            [ -f "$f" ] || continue
            echo "input $f:"
            od -A d -t x1z -v "$f" | head -40
        done
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: findings in ${failed[*]}"
    exit 1
fi
