#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows programs, cross-built on this Debian machine with MinGW-w64: builds the
# library prefix when it is missing (scripts/windows_prefix.sh, once per machine), then the
# programs in build-windows, runs the tests under Wine, shows that the Windows batch tool
# writes the same bytes as the Linux one, and makes the installer.
#   bash scripts/windows.sh [--no-prefix-build]
# With --no-prefix-build a missing prefix is reported instead of built (CI).
# With the prefix's Qt the window program is built too; TONVIK_WINDOWS_UI=0 leaves it out
# (and Qt out of a prefix built then).
set -euo pipefail
source "$(dirname "$0")/common.sh"

PREFIX=${TONVIK_MINGW_PREFIX:-/opt/tonvik-mingw}
export TONVIK_MINGW_PREFIX=$PREFIX
ui=${TONVIK_WINDOWS_UI:-1}

# The prefix is ready when the last library the build needs is.
if [ "${1:-}" = --no-prefix-build ]; then
    if [ ! -f "$PREFIX/.built-googletest" ]; then
        echo "Windows: skipped, no prefix"
        exit 0
    fi
    if [ "$ui" = 1 ] && [ ! -f "$PREFIX/.built-qtbase" ]; then
        echo "Windows: the window is left out, the prefix has no Qt"
        ui=0
    fi
elif [ ! -f "$PREFIX/.built-$([ "$ui" = 1 ] && echo qtbase || echo googletest)" ]; then
    [ "$ui" = 1 ] || export TONVIK_MINGW_LIBS="libjpeg libpng libdeflate expat exiv2 googletest"
    bash "$ROOT/scripts/windows_prefix.sh"
fi

bash "$ROOT/scripts/deps.sh" "${BUILD_PACKAGES[@]}" wine64 xvfb xauth icoutils nsis
start=$SECONDS
with_ui=$([ "$ui" = 1 ] && echo ON || echo OFF)
configure build-windows -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DTONVIK_BUILD_TOOLS=OFF -DTONVIK_BUILD_UI="$with_ui"
# A folder configured before with the other choice is told the new one.
grep -qx "TONVIK_BUILD_UI:BOOL=$with_ui" "$ROOT/build-windows/CMakeCache.txt" ||
    cmake -B "$ROOT/build-windows" -DTONVIK_BUILD_UI="$with_ui"
cmake --build "$ROOT/build-windows" -j "${JOBS:-$(nproc)}"
echo "Windows: built in $((SECONDS - start)) s"

start=$SECONDS
# Wine gets a display of its own, which the window programs started by the tests may use.
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$ROOT/build-windows" -j "$(nproc)" --output-on-failure
echo "Windows: tests under Wine in $((SECONDS - start)) s"

# The same bytes as the Linux batch tool, which the release build makes.
start=$SECONDS
configure --preset release
cmake --build "$ROOT/build" --target tonvik-batch -j "$(nproc)"
bash "$ROOT/scripts/windows_exactness.sh" "$ROOT/build/src/cli/tonvik-batch" \
    "$ROOT/build-windows/src/cli/tonvik-batch.exe"
echo "Windows: exactness in $((SECONDS - start)) s"

# The installer, build-windows/Tonvik-VERSION-win64.exe, and the portable .zip; then the
# installer installed, used and uninstalled.
(cd "$ROOT/build-windows" && cpack)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$ROOT/build-windows/CMakeCache.txt")
xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash "$ROOT/scripts/windows_installer_test.sh" "$ROOT/build-windows/Tonvik-$version-win64.exe" \
    "$version" "$ROOT/build-windows/tests/windows/mutex_held.exe"
