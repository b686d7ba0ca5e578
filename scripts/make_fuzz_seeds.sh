#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the fuzz targets' seed corpora again into fuzz/corpus/.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}"
configure --preset release
cmake --build "$ROOT/build" --target make_fuzz_seeds
"$ROOT/build/tools/make_fuzz_seeds" "$ROOT/fuzz/corpus"
