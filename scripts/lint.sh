#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the repository's .clang-tidy over the project's sources (the lint
# preset); any finding fails it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$ROOT"
bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}" clang clang-tidy
configure --preset lint
cmake --build --preset lint
