#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds what is stale and runs every test: a release build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (the presets release and asan). The last
# line counts what ctest reports for both builds. Fuzzing is scripts/fuzz.sh, clang-tidy
# scripts/lint.sh.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$ROOT"
# exiftool reads cameras' maker notes for the tests that save photos carrying them.
bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}" libimage-exiftool-perl
# A FAT file system mounted in user space for the batch tool's tests of such folders.
bash "$ROOT/scripts/deps.sh" dosfstools fusefat
jobs=$(nproc)
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# run_tests PRESET: builds and tests one preset, keeping ctest's results as JUnit XML.
status=0
run_tests() {
    configure --preset "$1"
    cmake --build --preset "$1" -j "$jobs"
    ctest --preset "$1" -j "$jobs" --output-junit "$results/$1.xml" || status=1
}
run_tests release
run_tests asan

# total ATTRIBUTE: the sum of one attribute of ctest's <testsuite> element (written over
# several lines) over both builds.
total() {
    cat "$results"/*.xml | tr '\n\t' '  ' | grep -o '<testsuite [^>]*>' |
        grep -o " $1=\"[0-9]*\"" | grep -o '[0-9]\+' | awk '{ n += $1 } END { print n + 0 }'
}
tests=$(total tests)
failed=$(total failures)
skipped=$(( $(total skipped) + $(total disabled) ))
echo "tests: $((tests - failed - skipped)) passed, $skipped skipped, $failed failed"
exit $status
