#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program, cross-built on this Debian machine with MinGW-w64: builds the
# library prefix when it is missing (scripts/windows_prefix.sh, once per machine), then the
# program in build-windows, runs the tests under Wine and makes the installer.
#   bash scripts/windows.sh [--no-prefix-build]
# With --no-prefix-build a missing prefix is reported instead of built (CI).
set -euo pipefail
source "$(dirname "$0")/common.sh"

PREFIX=${TONVIK_MINGW_PREFIX:-/opt/tonvik-mingw}
export TONVIK_MINGW_PREFIX=$PREFIX

# The prefix is ready when its last library, Qt, is.
if [ ! -f "$PREFIX/.built-qtbase" ]; then
    if [ "${1:-}" = --no-prefix-build ]; then
        echo "Windows: skipped, no prefix"
        exit 0
    fi
    bash "$ROOT/scripts/windows_prefix.sh"
fi

bash "$ROOT/scripts/deps.sh" wine64 xvfb xauth icoutils nsis
configure build-windows -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DTONVIK_BUILD_TOOLS=OFF
cmake --build "$ROOT/build-windows" -j "${JOBS:-2}"

# Wine keeps its own configuration, made on first use, beside the prefix.
export WINEPREFIX=${WINEPREFIX:-$PREFIX/wine} WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
ctest --test-dir "$ROOT/build-windows" -j 2 --output-on-failure

# The installer: build-windows/Tonvik-VERSION-win64.exe.
(cd "$ROOT/build-windows" && cpack)
