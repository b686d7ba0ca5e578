#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs the benchmarks.
#   scripts/bench.sh [table] [--runs N]  whole processes: tonvik-batch beside libvips's command
#                                        line on one 6000 x 4000 picture, both pinned to one core
#   scripts/bench.sh core [ARGS...]      the Google benchmarks of the core and the window (single
#                                        core figures unless a benchmark says otherwise); ARGS
#                                        go to them, e.g. --benchmark_filter=Blur
#   scripts/bench.sh all [--runs N]      both
set -euo pipefail
source "$(dirname "$0")/common.sh"

what=table
case "${1:-}" in
table | core | all)
    what=$1
    shift
    ;;
esac
runs=5
if [ "$what" != core ] && [ "${1:-}" = --runs ]; then
    runs=$2
    shift 2
fi

# libvips's command line and GNU time are for the comparison only, never a build dependency.
bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}" libbenchmark-dev libopencv-dev \
    libvips-tools time
export QT_QPA_PLATFORM=offscreen
BUILD="$ROOT/build-bench"
configure build-bench -DCMAKE_BUILD_TYPE=Release -DTONVIK_BUILD_BENCH=ON -DTONVIK_BUILD_TESTS=OFF
cmake --build "$BUILD" -j "$(nproc)"

core() {
    "$BUILD/bench/core_bench" "$@"
    if [ -x "$BUILD/bench/form_bench" ]; then
        "$BUILD/bench/form_bench" "$@"
    fi
}

BATCH="$BUILD/src/cli/tonvik-batch"
FILES="$BUILD/bench-files"

# The same picture in every format, made once: a 24-bit BMP, the JPEG our writer makes of
# it, libvips's own .v, and a plain RGB PNG (libvips's: ours marks black transparent, which
# libvips would read as a fourth band).
make_files() {
    mkdir -p "$FILES"
    [ -f "$FILES/in.bmp" ] || "$BUILD/bench/make_bench_bmp" "$FILES/in.bmp"
    [ -f "$FILES/in.jpg" ] || "$BATCH" "$FILES/in.bmp" "$FILES/in.jpg"
    [ -f "$FILES/in.v" ] || vips copy "$FILES/in.bmp" "$FILES/in.v"
    [ -f "$FILES/in.png" ] || vips copy "$FILES/in.v" "$FILES/in.png"
    # Our blur: the plain mean of the 3 x 3 neighbourhood, in whole numbers.
    printf '3 3 9 0\n1 1 1\n1 1 1\n1 1 1\n' >"$FILES/mean3.mat"
}

# run OUTPUT COMMAND...: one run pinned to core 0 with OUTPUT removed first; appends
# "wall-seconds kilobytes cpu-seconds" to $FILES/times.
run() {
    local output=$1
    shift
    rm -f "$output"
    /usr/bin/time -f '%e %M %U %S' -a -o "$FILES/times" taskset -c 0 "$@" >/dev/null
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# row NAME OURS_OUTPUT "OUR COMMAND" VIPS_OUTPUT "VIPS COMMAND": $runs alternating runs of
# each, then the medians of wall time and peak memory and our time over theirs.
row() {
    local name=$1 ours_out=$2 ours=$3 vips_out=$4 vips=$5 i
    : >"$FILES/ours"
    : >"$FILES/vips"
    for ((i = 0; i < runs; i++)); do
        : >"$FILES/times"
        # shellcheck disable=SC2086
        run "$ours_out" $ours
        cat "$FILES/times" >>"$FILES/ours"
        : >"$FILES/times"
        # shellcheck disable=SC2086
        run "$vips_out" $vips
        cat "$FILES/times" >>"$FILES/vips"
    done
    local ot om oc vt vm vc
    ot=$(cut -d' ' -f1 "$FILES/ours" | median)
    om=$(cut -d' ' -f2 "$FILES/ours" | median)
    oc=$(awk '{ print $3 + $4 }' "$FILES/ours" | median)
    vt=$(cut -d' ' -f1 "$FILES/vips" | median)
    vm=$(cut -d' ' -f2 "$FILES/vips" | median)
    vc=$(awk '{ print $3 + $4 }' "$FILES/vips" | median)
    awk -v n="$name" -v ot="$ot" -v om="$om" -v oc="$oc" -v vt="$vt" -v vm="$vm" -v vc="$vc" \
        'BEGIN { printf "| %-18s | %5.2f s %5.2f s %4.0f MB | %5.2f s %5.2f s %4.0f MB | %5.2f |\n",
                 n, ot, oc, om / 1024, vt, vc, vm / 1024, (vt > 0 ? ot / vt : 0) }'
}

size_mb() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f MB", b / 1048576 }'; }

table() {
    make_files
    local f=$FILES
    echo
    echo "Whole process, 6000 x 4000, both pinned to core 0; median of $runs alternating runs."
    echo "BMP rows: tonvik-batch on a 24-bit BMP, libvips on its own .v format."
    echo "Blur: libvips conv with a 3 x 3 mask of ones over 9, integer precision."
    echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo
    echo "Each side: wall time, CPU time (user + system), peak memory; ratio of wall times."
    echo
    echo "| what               | tonvik-batch            | vips                    | ratio |"
    echo "|--------------------|-------------------------|-------------------------|-------|"
    row "BMP negate" "$f/out.bmp" "$BATCH $f/in.bmp $f/out.bmp negate" \
        "$f/out.v" "vips invert $f/in.v $f/out.v"
    row "BMP flip-vertical" "$f/out.bmp" "$BATCH $f/in.bmp $f/out.bmp flip-vertical" \
        "$f/out.v" "vips flip $f/in.v $f/out.v vertical"
    row "BMP blur" "$f/out.bmp" "$BATCH $f/in.bmp $f/out.bmp blur" \
        "$f/out.v" "vips conv $f/in.v $f/out.v $f/mean3.mat --precision integer"
    row "BMP turn-right" "$f/out.bmp" "$BATCH $f/in.bmp $f/out.bmp turn-right" \
        "$f/out.v" "vips rot $f/in.v $f/out.v d90"
    row "JPEG negate" "$f/out.jpg" "$BATCH $f/in.jpg $f/out.jpg negate" \
        "$f/vips.jpg" "vips invert $f/in.jpg $f/vips.jpg"
    row "PNG negate" "$f/out.png" "$BATCH $f/in.png $f/out.png negate" \
        "$f/vips.png" "vips invert $f/in.png $f/vips.png"
    echo
    echo "PNG output: tonvik-batch $(size_mb "$f/out.png"), vips $(size_mb "$f/vips.png")" \
        "(input $(size_mb "$f/in.png"))"
    echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
    rm -f "$f"/out.* "$f"/vips.* "$f/times" "$f/ours" "$f/vips"
}

case "$what" in
table) table ;;
core) core "$@" ;;
all)
    core
    table
    ;;
esac
