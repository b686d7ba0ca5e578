#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Paints the window icons and the hint logo again into resources/.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}"
configure --preset release
cmake --build "$ROOT/build" --target make_artwork
mkdir -p "$ROOT/resources/icons"
QT_QPA_PLATFORM=offscreen "$ROOT/build/tools/make_artwork" "$ROOT/resources"
