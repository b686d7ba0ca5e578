#!/usr/bin/env bash
# Builds what is stale and starts the program.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}"
configure --preset release
cmake --build "$ROOT/build" --target tonvik
exec "$ROOT/build/src/app/tonvik"
