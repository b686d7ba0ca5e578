#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# package_test.sh BUILD VERSION HARDENED: makes the Debian package of BUILD with cpack,
# checks its control data and contents, and runs lintian on it; exits 77 (skipped)
# without the Debian tools.
set -euo pipefail
build=$1
version=$2
hardened=$3
for tool in dpkg-deb dpkg-shlibdeps; do
    command -v $tool >/dev/null || { echo "SKIP: no $tool" >&2; exit 77; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$out/tonvik_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $deb" >&2; exit 1; }

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
info=$(dpkg-deb --field "$deb" Package Version Section Depends Recommends)
echo "$info"
grep -qx 'Package: tonvik' <<<"$info" || fail "Package"
grep -qx "Version: $version" <<<"$info" || fail "Version"
grep -qx 'Section: graphics' <<<"$info" || fail "Section"
# Taken from the binaries: the libraries both programs link.
for dependency in libqt6widgets6 libqt6network6 libjpeg62-turbo libpng16-16 libstdc++6 libc6 \
                  qt6-qpa-plugins; do
    grep -q "^Depends:.*\b$dependency\b" <<<"$info" || fail "Depends: $dependency"
done
dpkg-deb --info "$deb" >/dev/null || fail "dpkg-deb --info"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in ./usr/bin/tonvik ./usr/bin/tonvik-batch \
            ./usr/share/applications/org.tonvik.Tonvik.desktop \
            ./usr/share/metainfo/org.tonvik.Tonvik.metainfo.xml \
            ./usr/share/man/man1/tonvik.1.gz ./usr/share/man/man1/tonvik-batch.1.gz \
            ./usr/share/icons/hicolor/256x256/apps/tonvik.png \
            ./usr/share/icons/hicolor/16x16/apps/tonvik.png; do
    grep -qx "$file" <<<"$contents" || fail "contents: $file"
done
! grep -q '^\./usr/local' <<<"$contents" || fail "contents: files under /usr/local"

# Everything lintian reports, down to its pedantic and informational tags, fails the test.
# A build configured without TONVIK_HARDEN (as the release preset sets it) has no checked
# functions to show.
unhardened=()
[ "$hardened" = 1 ] || unhardened=(--suppress-tags hardening-no-fortify-functions)
lintian --pedantic --info --fail-on error,warning,info,pedantic "${unhardened[@]}" "$deb" ||
    fail "lintian"
exit $failed
