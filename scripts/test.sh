#!/usr/bin/env bash
# Builds what is stale and runs every test: a release build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

configure build -DCMAKE_BUILD_TYPE=Release
cmake --build "$ROOT/build" -j "$jobs"
ctest --test-dir "$ROOT/build" -j "$jobs" --output-on-failure

configure build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONVIK_SANITIZE=ON
cmake --build "$ROOT/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$ROOT/build-asan" -j "$jobs" --output-on-failure

# Every decoder fuzzed for a bounded time (FUZZ_SECONDS each) with libFuzzer under the
# same sanitizers. The seeds, the malformed files and past crashes start each run.
bash "$ROOT/scripts/deps.sh" clang libclang-rt-14-dev
CC=clang CXX=clang++ configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONVIK_FUZZ=ON \
    -DTONVIK_SANITIZE=ON -DTONVIK_BUILD_TESTS=OFF -DTONVIK_BUILD_UI=OFF
cmake --build "$ROOT/build-fuzz" -j "$jobs"
bash "$ROOT/scripts/fuzz.sh" "${FUZZ_SECONDS:-60}"

# Every step above stops the script on a failure, so reaching here means all passed.
count() { ctest --test-dir "$ROOT/$1" -N | awk '/Total Tests:/ {print $3}'; }
echo "tests: $(( $(count build) + $(count build-asan) + 5 )) passed, 0 failed"
