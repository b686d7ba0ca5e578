#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libraries the Windows program needs with Debian's MinGW-w64, from Debian's own
# source packages, into a prefix kept on this machine outside the checkout:
#   TONVIK_MINGW_PREFIX  where they are installed (default /opt/tonvik-mingw)
#   TONVIK_MINGW_WORK    where the sources are fetched and built (default /var/tmp/tonvik-mingw)
# Each library leaves a stamp in the prefix; a library with its stamp is not built again, so
# the script resumes where a failed or stopped run left off. JOBS (default 2) builds in
# parallel; NICE (default 19) sets the priority. The small libraries are static; Qt is
# shared (its platform plugin is a DLL anyway).
set -euo pipefail
source "$(dirname "$0")/common.sh"

PREFIX=${TONVIK_MINGW_PREFIX:-/opt/tonvik-mingw}
WORK=${TONVIK_MINGW_WORK:-/var/tmp/tonvik-mingw}
JOBS=${JOBS:-2}
NICE=${NICE:-19}
TOOLCHAIN=$ROOT/cmake/mingw-w64-x86_64.cmake
export TONVIK_MINGW_PREFIX=$PREFIX

MINGW_PACKAGES=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev nasm dpkg-dev cmake ninja-build
                pkg-config qt6-base-dev qt6-base-dev-tools libgtest-dev)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The deb-src twin of each of this machine's own Debian entries (same URIs, suites and
# components), so that apt-get source fetches the sources of the packages it installs.
SOURCES_FILE=/etc/apt/sources.list.d/tonvik-deb-src.sources
source_entries() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$SOURCES_FILE" ] || continue
        # deb822 stanzas whose Types hold deb: the same stanza with Types: deb-src.
        awk -v codename="$CODENAME" '
            function flush() {
                if (stanza != "" && types ~ /(^| )deb( |$)/ && suites ~ codename)
                    printf "Types: deb-src\n%s\n\n", stanza
                stanza = ""; types = ""; suites = ""
            }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { types = $0; sub(/^Types:[ \t]*/, "", types); next }
            /^Suites:/ { suites = $0 }
            { stanza = stanza (stanza == "" ? "" : "\n") $0 }
            END { flush() }' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
        # One-line entries: each "deb" line of this release as a deb-src stanza.
        awk -v codename="$CODENAME" '
            $1 == "deb" && $0 ~ codename {
                i = 2; opts = ""
                if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ }; opts = opts " " $i; i++ }
                signed = ""
                if (match(opts, /signed-by=[^] ]*/)) signed = substr(opts, RSTART + 10, RLENGTH - 10)
                printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $i, $(i + 1)
                for (j = i + 2; j <= NF; j++) printf " %s", $j
                printf "\n"
                if (signed != "") printf "Signed-By: %s\n", signed
                printf "\n"
            }' /etc/apt/sources.list
    fi
}

add_source_entries() {
    CODENAME=$(. /etc/os-release && echo "$VERSION_CODENAME")
    local entries
    entries=$(source_entries)
    if [ -z "$entries" ]; then
        echo "No Debian entry for $CODENAME in /etc/apt to derive a deb-src entry from" >&2
        exit 1
    fi
    if [ ! -f "$SOURCES_FILE" ] || [ "$(cat "$SOURCES_FILE")" != "$entries" ]; then
        echo "$entries" | $sudo tee "$SOURCES_FILE" >/dev/null
        $sudo apt-get update -qq
    fi
}

# fetch PACKAGE: its Debian source, unpacked with Debian's patches, in $WORK/PACKAGE;
# prints the source folder.
fetch() {
    local dir=$WORK/$1
    if [ ! -f "$dir/.fetched" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        # A mirror may lag its index by a security update: then the newest version it
        # still holds.
        local version fetched=""
        for version in $(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -ruV); do
            if (cd "$dir" && apt-get source -qq "$1=$version" >&2); then
                fetched=$version
                break
            fi
            rm -rf "${dir:?}"/*
        done
        [ -n "$fetched" ] || { echo "$1: no source version could be fetched" >&2; return 1; }
        touch "$dir/.fetched"
    fi
    find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}


stamp() { echo "$PREFIX/.built-$1"; }

# build NAME: runs build_NAME unless its stamp is there; says how long it took.
build() {
    if [ -f "$(stamp "$1")" ]; then
        echo "$1: built already"
        return
    fi
    echo "$1: building (nice $NICE, $JOBS jobs)"
    local start=$SECONDS
    "build_$1"
    echo "$(date -u +%FT%TZ) $((SECONDS - start)) s" >"$(stamp "$1")"
    echo "$1: built in $((SECONDS - start)) s"
}

# cmake_build SOURCE BUILD [options...]: configures, builds and installs one CMake project.
# A build folder left by a stopped run is taken up where it stopped.
cmake_build() {
    local src=$1 dir=$2
    shift 2
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@"
    fi
    nice -n "$NICE" cmake --build "$dir" -j "$JOBS"
    cmake --install "$dir"
}

build_libjpeg() {
    local src
    src=$(fetch libjpeg-turbo)
    cmake_build "$src" "$WORK/build-libjpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
}

build_libpng() {
    local src
    src=$(fetch libpng1.6)
    cmake_build "$src" "$WORK/build-libpng" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
}

build_libdeflate() {
    local src
    src=$(fetch libdeflate)
    if [ -f "$src/CMakeLists.txt" ]; then
        cmake_build "$src" "$WORK/build-libdeflate" -DLIBDEFLATE_BUILD_SHARED_LIB=OFF \
            -DLIBDEFLATE_BUILD_GZIP=OFF -DLIBDEFLATE_BUILD_TESTS=OFF
    else
        # Older releases have only a Makefile.
        local dir=$WORK/build-libdeflate
        [ -d "$dir" ] || cp -a "$src" "$dir"
        nice -n "$NICE" make -C "$dir" -j "$JOBS" CC=x86_64-w64-mingw32-gcc-posix \
            AR=x86_64-w64-mingw32-ar libdeflatestatic.lib
        install -Dm644 "$dir/libdeflatestatic.lib" "$PREFIX/lib/libdeflate.a"
        install -Dm644 "$dir/libdeflate.h" "$PREFIX/include/libdeflate.h"
        local version
        version=$(sed -n 's/^#define LIBDEFLATE_VERSION_STRING[^"]*"\(.*\)"/\1/p' "$dir/libdeflate.h")
        mkdir -p "$PREFIX/lib/pkgconfig"
        cat >"$PREFIX/lib/pkgconfig/libdeflate.pc" <<EOF
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: libdeflate
Description: Fast implementation of DEFLATE, zlib, and gzip
Version: $version
Libs: -L\${libdir} -ldeflate
Cflags: -I\${includedir}
EOF
    fi
}

build_expat() {
    local src
    src=$(fetch expat)
    [ -f "$src/CMakeLists.txt" ] || src=$src/expat
    # Debian's security fixes test XML_DTD == 1, as its autotools build defines it; expat's
    # own CMake build defines it empty.
    sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$src/expat_config.h.cmake"
    cmake_build "$src" "$WORK/build-expat" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
        -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
}

build_exiv2() {
    local src
    src=$(fetch exiv2)
    # XMP through expat, PNG chunks through zlib; nothing that reaches the network.
    cmake_build "$src" "$WORK/build-exiv2" -DEXIV2_ENABLE_XMP=ON -DEXIV2_ENABLE_PNG=ON \
        -DEXIV2_ENABLE_NLS=OFF -DEXIV2_ENABLE_WEBREADY=OFF -DEXIV2_ENABLE_CURL=OFF \
        -DEXIV2_ENABLE_SSH=OFF -DEXIV2_ENABLE_VIDEO=OFF -DEXIV2_BUILD_SAMPLES=OFF \
        -DEXIV2_BUILD_EXIV2_COMMAND=OFF -DEXIV2_BUILD_UNIT_TESTS=OFF -DEXIV2_BUILD_DOC=OFF \
        -DEXIV2_ENABLE_PRINTUCS2=OFF -DEXIV2_ENABLE_LENSDATA=ON -DEXIV2_ENABLE_BMFF=OFF \
        -DEXIV2_ENABLE_INIH=OFF -DEXIV2_TEAM_WARNINGS_AS_ERRORS=OFF \
        -DCMAKE_CXX_FLAGS=-DXML_STATIC -DCMAKE_C_FLAGS=-DXML_STATIC
    # Its pkg-config file names only itself; the static library also needs its XMP
    # toolkit, expat, zlib and two Windows libraries.
    local pc=$PREFIX/lib/pkgconfig/exiv2.pc
    grep -q '^Libs.private:' "$pc" ||
        echo 'Libs.private: -lexiv2-xmp -lexpat -lz -lws2_32 -lpsapi' >>"$pc"
}

build_googletest() {
    local src
    src=$(fetch googletest)
    cmake_build "$src" "$WORK/build-googletest" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
        -Dgtest_disable_pthreads=OFF
}

# Debian's source of Qt leaves out Wintab, the header of the old pen-tablet API, which the
# windows platform plugin includes: the plugin is built without it. Pens still reach Qt
# through Windows' own pointer messages.
without_wintab() {
    local plugin=$1/src/plugins/platforms/windows
    sed -i 's/CONDITION QT_FEATURE_tabletevent$/CONDITION OFF/' "$plugin/CMakeLists.txt" \
        "$1/src/plugins/platforms/direct2d/CMakeLists.txt"
    sed -i 's/QT_CONFIG(tabletevent)/0/' "$plugin/qwindowscontext.cpp"
    sed -i '/#  include "qwindowstabletsupport.h"/d' "$plugin/qwindowspointerhandler.cpp"
}

build_qtbase() {
    local src
    src=$(fetch qt6-base)
    without_wintab "$src"
    # Core, Gui, Widgets, Network (the local socket), Test and the windows platform plugin;
    # moc, rcc and uic come from the host's Qt of the same version.
    cmake_build "$src" "$WORK/build-qtbase" -DBUILD_SHARED_LIBS=ON \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_openssl=OFF -DINPUT_openssl=no -DFEATURE_icu=OFF -DFEATURE_vulkan=OFF \
        -DFEATURE_system_zlib=ON -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_androiddeployqt=OFF \
        -DFEATURE_sspi=OFF -DFEATURE_schannel=OFF -DFEATURE_networklistmanager=OFF
}

bash "$ROOT/scripts/deps.sh" "${MINGW_PACKAGES[@]}"
add_source_entries
mkdir -p "$PREFIX" "$WORK"
total=$SECONDS
for lib in ${TONVIK_MINGW_LIBS:-libjpeg libpng libdeflate expat exiv2 googletest qtbase}; do
    build "$lib"
done
echo "prefix ready in $PREFIX ($((SECONDS - total)) s)"
