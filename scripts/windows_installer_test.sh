#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Windows installer silently under Wine, starts what it installed from the
# 64-bit Program Files, and takes it off again with its uninstaller, which must leave
# nothing behind. When the installer carries the window, it also checks its Start-menu
# entry and "Open with" registration, that the started window holds its mutex, and that a
# second copy hands its file over and ends; MUTEX_HELD is tests/windows' mutex_held.exe.
# Run it under an X server (xvfb-run) for the window.
#   bash scripts/windows_installer_test.sh INSTALLER.exe VERSION [MUTEX_HELD.exe]
set -euo pipefail
source "$(dirname "$0")/common.sh"
installer=$(realpath "$1")
version=$2
probe=${3:-}
run() { "$ROOT/scripts/wine_run.sh" "$@"; }
# Wine reads the command line and the file names in the locale's character set.
export LC_ALL=C.UTF-8
export WINEPREFIX=${WINEPREFIX:-${TONVIK_MINGW_PREFIX:-/opt/tonvik-mingw}/wine}
folder="$WINEPREFIX/drive_c/Program Files/Tonvik"
menus=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
       "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
app='HKLM\Software\Classes\Applications\tonvik.exe'
# The picture types "Open with" offers Tonvik for.
types=(.jpg .jpeg .png .bmp .ico)

fail() { echo "installer: $*" >&2; exit 1; }
# Wine returns before the installer's own process is done: wait for its server to go idle.
settle() { "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -w; }
registered() { run reg query "$@" >/dev/null 2>&1; }
start_menu_entry() { find "${menus[@]}" -iname 'Tonvik.lnk' 2>/dev/null | head -n 1; }

check_installed() {
    [ -f "$folder/bin/tonvik-batch.exe" ] || fail "nothing installed in $folder"
    [ -f "$folder/Uninstall.exe" ] || fail "no uninstaller"
    [ -f "$folder/LICENSE.txt" ] || fail "no licence"
    [ -f "$folder/third-party/MinGW-w64-runtime.txt" ] || fail "no notices of what it carries"
    said=$(run "$folder/bin/tonvik-batch.exe" --version | tr -d '\r')
    [ "$said" = "tonvik-batch $version" ] || fail "the installed tool said \"$said\""
}

check_window() {
    [ -n "$(start_menu_entry)" ] || fail "no Start-menu entry"
    local command
    command=$(run reg query "$app\\shell\\open\\command" /ve 2>/dev/null | tr -d '\r')
    grep -qF 'Tonvik\bin\tonvik.exe" "%1"' <<<"$command" || fail "\"Open with\" runs: $command"
    for ext in "${types[@]}"; do
        registered "HKLM\\Software\\Classes\\$ext\\OpenWithList\\tonvik.exe" ||
            fail "Tonvik is not offered for $ext"
    done
    # The first copy holds the mutex; a second one hands its file over and ends with 0,
    # which it does only once the running copy has taken the file.
    run "$folder/bin/tonvik.exe" &
    local first=$!
    run "$probe" EFEKT2023TONVIK 60 || fail "the started window holds no mutex"
    # A 2 x 2 black BMP under a name no ANSI code page holds.
    local picture="$WINEPREFIX/drive_c/users/Public/Zdjęcia żółw.bmp"
    { printf 'BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\2\0\0\0\2\0\0\0\1\0\x18\0'
      head -c 4 /dev/zero; printf '\x10\0\0\0'; head -c 32 /dev/zero; } >"$picture"
    run "$folder/bin/tonvik.exe" "C:\\users\\Public\\Zdjęcia żółw.bmp" ||
        fail "the second copy did not hand its file over"
    kill -0 "$first" 2>/dev/null || fail "the running copy ended"
    run taskkill /F /IM tonvik.exe >/dev/null 2>&1 || true
    wait "$first" 2>/dev/null || true
    rm -f "$picture"
}

check_removed() {
    [ ! -e "$folder" ] || fail "the uninstaller left $(find "$folder" | head -n 3 | tr '\n' ' ')"
    [ -z "$(start_menu_entry)" ] || fail "the uninstaller left the Start-menu entry"
    ! registered "$app" || fail "the uninstaller left the \"Open with\" registration"
    ! registered 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tonvik' ||
        fail "the uninstaller left its own entry"
}

# What an earlier run that stopped halfway left: the installer would otherwise ask to take
# off a copy whose uninstaller is gone.
clear_leftovers() {
    local key
    for key in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tonvik' "$app" \
        'HKLM\Software\Tonvik'; do
        run reg delete "$key" /f >/dev/null 2>&1 || true
    done
    for ext in "${types[@]}"; do
        run reg delete "HKLM\\Software\\Classes\\$ext\\OpenWithList\\tonvik.exe" /f >/dev/null 2>&1 || true
    done
    rm -rf "$folder"
    find "${menus[@]}" -iname 'Tonvik*' -exec rm -rf {} + 2>/dev/null || true
}

clear_leftovers
run "$installer" /S
settle
check_installed
window=no
if [ -f "$folder/bin/tonvik.exe" ]; then
    [ -n "$probe" ] || fail "the window is installed, but no mutex_held.exe was given"
    check_window
    window=yes
fi
run "$folder/Uninstall.exe" /S
settle
check_removed
if [ "$window" = yes ]; then
    echo "installer: installed, ran tonvik-batch $version and the window (mutex, hand-over), uninstalled leaving nothing"
else
    echo "installer: installed, ran tonvik-batch $version, uninstalled leaving nothing"
fi
