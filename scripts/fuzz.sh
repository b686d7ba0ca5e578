#!/usr/bin/env bash
# fuzz.sh SECONDS [TARGET...]: runs the libFuzzer targets built in build-fuzz, each for
# SECONDS, on a working copy of its corpus. A crash, a hang or a memory blow-up fails
# the run and leaves the input in build-fuzz/crashes/ to be kept under fuzz/regressions/.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(bmp ico png jpeg open)
mkdir -p "$ROOT/build-fuzz/crashes"
status=0
for t in "${targets[@]}"; do
    work="$ROOT/build-fuzz/corpus/$t"
    mkdir -p "$work"
    log="$ROOT/build-fuzz/fuzz-$t.log"
    if "$ROOT/build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$ROOT/build-fuzz/crashes/$t-" \
        "$work" "$ROOT/fuzz/corpus/$t" "$ROOT/fuzz/regressions/$t" "$ROOT/tests/platform/malformed" \
        >"$log" 2>&1; then
        echo "fuzz_$t: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') executions," \
             "$(grep -E 'DONE' "$log" | grep -oE 'cov: [0-9]+' | tail -1), corpus $(ls "$work" | wc -l)"
    else
        echo "fuzz_$t FAILED:"
        grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5
        status=1
    fi
done
exit $status
