#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program of the cross build under Wine, finding the DLLs it loads: the
# MinGW-w64 runtime and the prefix's libraries (Qt). ctest and the scripts start the
# programs through this.
#   scripts/wine_run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
PREFIX=${TONVIK_MINGW_PREFIX:-/opt/tonvik-mingw}
gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
# Windows names: Wine shows the root of this machine as drive Z.
windows_name() { echo "Z:${1//\//\\}"; }
WINEPATH="$(windows_name "$gcc_dlls");$(windows_name /usr/x86_64-w64-mingw32/lib)"
WINEPATH+=";$(windows_name "$PREFIX/bin")"
export WINEPATH
# Wine keeps its own configuration, made on first use, beside the prefix.
export WINEPREFIX=${WINEPREFIX:-$PREFIX/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko to install: nothing here needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
