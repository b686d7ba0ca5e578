#!/usr/bin/env bash
# Builds and runs the benchmarks (single core figures unless a benchmark says otherwise).
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}" libbenchmark-dev libopencv-dev
export QT_QPA_PLATFORM=offscreen
configure build-bench -DCMAKE_BUILD_TYPE=Release -DTONVIK_BUILD_BENCH=ON -DTONVIK_BUILD_TESTS=OFF
cmake --build "$ROOT/build-bench" -j "$(nproc)"
"$ROOT/build-bench/bench/core_bench" "$@"
if [ -x "$ROOT/build-bench/bench/form_bench" ]; then
    "$ROOT/build-bench/bench/form_bench" "$@"
fi
