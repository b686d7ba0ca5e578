#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot.png: the window under a virtual X server with a picture loaded
# and the pop-up menu open. TONVIK_SCREENSHOT_PICTURE names another picture to show;
# TONVIK_BUILD_DIR another build folder (default: build).
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}" xvfb xauth
dir=${TONVIK_BUILD_DIR:-build}
configure "$dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$ROOT/$dir" --target tonvik_screenshot
mkdir -p "$ROOT/docs"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$ROOT/$dir/tools/tonvik_screenshot" "$ROOT/docs/screenshot.png"
echo "Wrote docs/screenshot.png"
