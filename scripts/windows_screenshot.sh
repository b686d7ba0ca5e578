#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot-windows.png: the Windows window program of build-windows under
# Wine, on a virtual X server, with a picture opened from its command line. Wine draws the
# window's frame itself, as Windows would. Run scripts/windows.sh first.
#   bash scripts/windows_screenshot.sh [SCALE%]   (100, 150 or 200; default 100)
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/deps.sh" xvfb xauth imagemagick
scale=${1:-100}
out="$ROOT/docs/screenshot-windows.png"
[ "$scale" = 100 ] || out="$ROOT/docs/screenshot-windows-$scale.png"
run() { "$ROOT/scripts/wine_run.sh" "$@"; }
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

convert -size 640x480 'gradient:rgb(40,70,140)-rgb(255,200,130)' \
    -fill 'rgb(255,235,170)' -draw 'circle 440,250 440,300' \
    -fill 'rgb(110,85,115)' -draw 'polygon 0,480 0,330 120,290 260,340 400,280 520,320 640,290 640,480' \
    -fill 'rgb(40,60,70)' -draw 'polygon 0,480 0,400 180,360 330,410 500,370 640,400 640,480' \
    "$work/krajobraz.png"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 "$((1280 * scale / 100))x$((1024 * scale / 100))x24" -nolisten tcp &
xvfb=$!
export DISPLAY=$display
sleep 1
# Wine draws the frames itself (no window manager here) at the chosen scale.
run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * scale / 100)) /f >/dev/null
run "$ROOT/build-windows/src/app/tonvik.exe" "Z:${work//\//\\}\\krajobraz.png" &
app=$!
sleep 12
import -window root "$work/root.png"
convert "$work/root.png" -trim +repage "$out"
run taskkill /F /IM tonvik.exe >/dev/null 2>&1 || true
wait "$app" || true
run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null
run reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null
echo "Wrote $out"
