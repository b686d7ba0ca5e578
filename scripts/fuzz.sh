#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# fuzz.sh [SECONDS [TARGET...]]: builds the libFuzzer targets with clang under the
# sanitizers (the fuzz preset) and runs each for SECONDS (default 60; FUZZ_SECONDS also
# sets it), every target built unless some are named, on a working copy of its corpus. The
# seeds, the malformed files and past crashes start each run. A crash, a hang or a memory
# blow-up fails the run and leaves the input in build-fuzz/crashes/ to be kept under
# fuzz/regressions/. Each target's line gives its executions and their rate a second; the
# last line counts the targets that ran.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$ROOT"
bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
seconds=${1:-${FUZZ_SECONDS:-60}}
shift || true
configure --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"

out="$ROOT/build-fuzz"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for program in "$out"/fuzz/fuzz_*; do
        [ -x "$program" ] && targets+=("${program##*/fuzz_}")
    done
fi
[ ${#targets[@]} -gt 0 ] || { echo "fuzz.sh: no fuzz target was built" >&2; exit 1; }
mkdir -p "$out/crashes"
# final_stat NAME: the figure libFuzzer's closing statistics give for NAME in $log.
final_stat() { grep -E "^stat::$1:" "$log" | awk '{print $2}'; }
passed=0
failed=0
for t in "${targets[@]}"; do
    work="$out/corpus/$t"
    mkdir -p "$work"
    inputs=("$work")
    for dir in "$ROOT/fuzz/corpus/$t" "$ROOT/fuzz/regressions/$t" "$ROOT/tests/codecs/malformed"; do
        [ -d "$dir" ] && inputs+=("$dir")
    done
    log="$out/fuzz-$t.log"
    if "$out/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$out/crashes/$t-" "${inputs[@]}" >"$log" 2>&1; then
        echo "fuzz_$t: $(final_stat number_of_executed_units) executions" \
             "($(final_stat average_exec_per_sec)/s)," \
             "$(grep -E 'DONE' "$log" | grep -oE 'cov: [0-9]+' | tail -1), corpus $(ls "$work" | wc -l)"
        passed=$((passed + 1))
    else
        echo "fuzz_$t FAILED:"
        grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5
        failed=$((failed + 1))
    fi
done
echo "fuzz targets: $passed passed, $failed failed (${seconds} s each)"
[ "$failed" -eq 0 ]
