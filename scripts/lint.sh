#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the project's sources (the lint
# preset); any finding fails it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$ROOT"
bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}" clang clang-tidy
configure --preset lint
cmake --build --preset lint
