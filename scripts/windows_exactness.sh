#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows batch tool, under Wine, writes the same BMP and PNG bytes as the Linux one:
# every operation (and all of them in a row) on every picture of the seed corpora (each
# BMP layout, icon, JPEG and PNG kind the readers take), both tools given the same
# Polish-named files.
#   bash scripts/windows_exactness.sh LINUX_BATCH WINDOWS_BATCH_EXE
set -euo pipefail
source "$(dirname "$0")/common.sh"
linux=$(realpath "$1")
windows=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The inputs and the recipes, in a folder and under names no ANSI code page spells whole
# (Polish letters and a Greek one).
inputs="$work/Zdjęcia ąę λ"
mkdir -p "$inputs"
for kind in bmp ico jpeg png open; do
    for file in "$ROOT/fuzz/corpus/$kind"/*; do
        cp "$file" "$inputs/żółw-$kind-$(basename "$file")"
    done
done

recipes=("Rozjaśnij 40" "Rozjaśnij -60" "Wyostrzyj" "Negatyw" "Kontrast 30" "Kontrast -20"
         "Nasycenie 50" "Nasycenie -50" "Relief" "Szarość" "Rozmycie" "Balans 20 x -10 x 5"
         "Obrót prawo" "Obrót lewo" "Odbicie pion" "Odbicie poziom" "Rozmiar: 17 x 11"
         "Rozmiar: 300 x 200")
all=$(printf '%s\n' "${recipes[@]}")
recipes+=("$all")

cd "$work"
compared=0
different=0
for i in "${!recipes[@]}"; do
    printf '%s\n' "${recipes[$i]}" >"przepis-ź-$i.txt"
    for format in bmp png; do
        for side in linux windows; do
            mkdir -p "$side-$i-$format"
        done
        # Pictures a reader refuses fail on both sides alike; the run's status says so.
        "$linux" --replay "przepis-ź-$i.txt" --out-dir "linux-$i-$format" --format "$format" \
            "Zdjęcia ąę λ"/* >/dev/null 2>"linux.err" || true
        "$ROOT/scripts/wine_run.sh" "$windows" --replay "przepis-ź-$i.txt" --out-dir "windows-$i-$format" \
            --format "$format" "Zdjęcia ąę λ"/* >/dev/null 2>"windows.err" || true
        if ! diff -r "linux-$i-$format" "windows-$i-$format" >/dev/null; then
            echo "different: ${recipes[$i]%%$'\n'*} as $format:" >&2
            diff -rq "linux-$i-$format" "windows-$i-$format" >&2 || true
            different=$((different + 1))
        fi
        compared=$((compared + $(ls "linux-$i-$format" | wc -l)))
    done
done
echo "exactness: $compared pictures compared, $different recipes different"
[ "$compared" -gt 0 ] && [ "$different" -eq 0 ]
