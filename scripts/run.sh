#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds what is stale (the program and the batch tool) and starts the program with the
# arguments given: `bash scripts/run.sh photo.jpg` opens the photo.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}"
configure --preset release
cmake --build "$ROOT/build" --target tonvik tonvik-batch
exec "$ROOT/build/src/app/tonvik" "$@"
