#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Windows installer silently under Wine, starts what it installed from the
# 64-bit Program Files, and takes it off again with its uninstaller.
#   bash scripts/windows_installer_test.sh INSTALLER.exe VERSION
set -euo pipefail
source "$(dirname "$0")/common.sh"
installer=$(realpath "$1")
version=$2
run() { "$ROOT/scripts/wine_run.sh" "$@"; }
export WINEPREFIX=${WINEPREFIX:-${TONVIK_MINGW_PREFIX:-/opt/tonvik-mingw}/wine}
folder="$WINEPREFIX/drive_c/Program Files/Tonvik"

fail() { echo "installer: $*" >&2; exit 1; }
# Wine returns before the installer's own process is done: wait for its server to go idle.
settle() { "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -w; }
rm -rf "$folder"
run "$installer" /S
settle
[ -f "$folder/bin/tonvik-batch.exe" ] || fail "nothing installed in $folder"
[ -f "$folder/Uninstall.exe" ] || fail "no uninstaller"
[ -f "$folder/LICENSE.txt" ] || fail "no licence"
[ -f "$folder/third-party/MinGW-w64-runtime.txt" ] || fail "no notices of what it carries"
said=$(run "$folder/bin/tonvik-batch.exe" --version | tr -d '\r')
[ "$said" = "tonvik-batch $version" ] || fail "the installed tool said \"$said\""
run "$folder/Uninstall.exe" /S
settle
[ ! -e "$folder/bin/tonvik-batch.exe" ] || fail "the uninstaller left the programs"
echo "installer: installed, ran tonvik-batch $version and uninstalled"
