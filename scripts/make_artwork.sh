#!/usr/bin/env bash
# Paints the window icons and the hint logo again into resources/.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
g++ -std=c++20 -O1 -fPIC "$ROOT/scripts/make_artwork.cpp" -o "$work/make_artwork" \
    $(pkg-config --cflags --libs Qt6Gui)
mkdir -p "$ROOT/resources/icons"
QT_QPA_PLATFORM=offscreen "$work/make_artwork" "$ROOT/resources"
