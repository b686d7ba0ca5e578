# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the scripts: the packages every build needs and the configure step.
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config libjpeg62-turbo-dev libpng-dev
                libdeflate-dev libexiv2-dev libgtest-dev qt6-base-dev qt6-translations-l10n libgl-dev
                libxcb1-dev fonts-liberation2 desktop-file-utils appstream lintian man-db)
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# configure DIR [cmake options...]: configures once; later runs only rebuild what is stale.
# configure --preset NAME [cmake options...]: the same for a preset of CMakePresets.json,
# in its folder (preset_dir).
configure() {
    local dir=$1 how=(-S "$ROOT" -B "$ROOT/$1" -G Ninja)
    if [ "$1" = --preset ]; then
        dir=$(preset_dir "$2")
        how=(--preset "$2")
        shift
    fi
    shift
    if [ ! -f "$ROOT/$dir/build.ninja" ]; then
        # A compiler cache, where the machine has one, makes rebuilds in fresh clones cheap.
        command -v ccache >/dev/null && set -- -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
        (cd "$ROOT" && cmake "${how[@]}" "$@")
    fi
}

# The build folder of a preset: build for release, build-NAME for the others.
preset_dir() {
    if [ "$1" = release ]; then echo build; else echo "build-$1"; fi
}
