#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A Windows program as the system loads it: the subsystem (a console or a window program),
# the loader's hardening, and the resources the Explorer and the loader read: the icon,
# the version and the manifest (common controls 6, no elevation, per-monitor DPI).
#   program_image_test.sh PROGRAM.exe "Windows CUI"|"Windows GUI"
set -euo pipefail
exe=$1
subsystem=$2
fail() { echo "$(basename "$exe"): $*" >&2; exit 1; }

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q "^Subsystem.*($subsystem)" <<<"$headers" || fail "not a $subsystem program"
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    grep -q "^[[:space:]]*$flag\$" <<<"$headers" || fail "built without $flag"
done

resources=$(wrestool -l "$exe")
grep -q "type=group_icon" <<<"$resources" || fail "no icon"
grep -q "type=version" <<<"$resources" || fail "no version"
manifest=$(wrestool -x --raw --type=24 "$exe" | tr -d '\0')
for needed in 'name="Microsoft.Windows.Common-Controls"' 'version="6.0.0.0"' \
              'level="asInvoker"' '>PerMonitorV2<' 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
    grep -qF "$needed" <<<"$manifest" || fail "the manifest lacks $needed"
done
echo "$(basename "$exe"): $subsystem, hardened, with its icon, version and manifest"
