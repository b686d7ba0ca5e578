#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# install_test.sh BUILD VERSION: installs BUILD into a temporary root, as a package would
# (prefix /usr), and checks every file the desktop and the manual need.
set -euo pipefail
build=$1
version=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
usr=$root/usr
long_options() {
    grep -o -- '--[a-z][a-z-]*' | sort -u
}

for program in tonvik tonvik-batch; do
    [ -x "$usr/bin/$program" ] || fail "program $program"
    answer=$("$usr/bin/$program" --version 2>&1) || fail "$program --version exits non-zero"
    [ "$answer" = "$program $version" ] || fail "$program --version says '$answer'"
    "$usr/bin/$program" --help | grep -q "^Usage:" || fail "$program --help"
    page=$usr/share/man/man1/$program.1.gz
    if [ ! -f "$page" ]; then
        fail "manual page $program.1.gz"
    else
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "manual page $program.1: $warnings"
        # The page names every option --help names, and no other.
        in_help=$("$usr/bin/$program" --help | long_options)
        in_page=$(zcat "$page" | sed 's/\\-/-/g' | long_options)
        [ "$in_help" = "$in_page" ] ||
            fail "manual page $program.1 and --help differ:" $(comm -3 <(echo "$in_help") <(echo "$in_page"))
    fi
done

for size in 16 24 32 48 64 72 96 128 256; do
    icon=$usr/share/icons/hicolor/${size}x${size}/apps/tonvik.png
    # The PNG header holds the width and height at bytes 16 to 23.
    if [ ! -f "$icon" ]; then
        fail "icon ${size}x${size}"
    elif [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" != "$(printf '%08x%08x' "$size" "$size")" ]; then
        fail "icon ${size}x${size} is another size"
    fi
done

desktop=$usr/share/applications/org.tonvik.Tonvik.desktop
if [ ! -f "$desktop" ]; then
    fail "desktop entry"
else
    grep -qx 'Exec=tonvik %f' "$desktop" || fail "desktop entry: Exec"
    grep -qx 'Icon=tonvik' "$desktop" || fail "desktop entry: Icon"
    for type in image/jpeg image/png image/bmp image/vnd.microsoft.icon; do
        grep -q "^MimeType=.*$type;" "$desktop" || fail "desktop entry: MimeType $type"
    done
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi

metainfo=$usr/share/metainfo/org.tonvik.Tonvik.metainfo.xml
if [ ! -f "$metainfo" ]; then
    fail "AppStream metainfo"
else
    grep -q '<launchable type="desktop-id">org.tonvik.Tonvik.desktop</launchable>' "$metainfo" ||
        fail "metainfo: launchable"
    grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
        fail "metainfo: project_license"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo: release $version"
    # Any address it gives is checked too where the machine reaches the network.
    appstreamcli validate --pedantic "$metainfo" || fail "appstreamcli validate --pedantic"
fi

# The licence and the notices of what the programs link or carry, beside the changelog.
doc=$usr/share/doc/tonvik
if [ ! -f "$doc/copyright" ]; then
    fail "copyright"
else
    head -1 "$doc/copyright" |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "copyright: not machine-readable"
    grep -qx 'License: GPL-3+' "$doc/copyright" || fail "copyright: GPL-3+"
fi
if [ ! -f "$doc/changelog.gz" ]; then
    fail "changelog.gz"
else
    gzip -t "$doc/changelog.gz" || fail "changelog.gz: damaged"
    zcat "$doc/changelog.gz" | head -1 | grep -q "^tonvik ($version) " ||
        fail "changelog: the newest entry is not $version"
fi
for notice in Qt Exiv2 libjpeg-turbo libpng libdeflate zlib Liberation-fonts; do
    [ -s "$doc/third-party/$notice.txt" ] || fail "notice $notice.txt"
done

exit $failed
