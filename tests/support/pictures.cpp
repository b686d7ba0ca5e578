// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/pictures.h"

#include <cstring>
#include <random>

#include "codecs/bmp_codec.h"
#include "files/file_io.h"

namespace tonvik::testing {

// Makes, compares, copies and stores pictures for tests. SamePixels leaves the row padding out of
// its comparison, while a Snapshot keeps it. The file helpers go through EncodeBmp and DecodeBmp,
// so a test that uses them depends on that codec too.
TBitmap RandomPicture(int width, int height, std::uint32_t seed) {
    TBitmap bmp;
    bmp.Allocate(width, height, PixelFormat::pf32bit);
    std::mt19937 rng(seed);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bmp.ScanLine(y);
        for (int i = 0; i < 4 * width; ++i) {
            row[i] = static_cast<std::uint8_t>(rng());
        }
    }
    return bmp;
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
    // This comes first because the loop below reads b with a's height and row length.
    if (a.Width() != b.Width() || a.Height() != b.Height() ||
        a.GetPixelFormat() != b.GetPixelFormat() ||
        (HasPalette(a.GetPixelFormat()) && a.Palette() != b.Palette())) {
        return false;
    }
    // The bytes that hold pixels, rounded up: 5 pixels of 4 bits are 20 bits, (20 + 7) / 8 = 3
    // bytes.
    const std::size_t used =
        (static_cast<std::size_t>(a.Width()) * BitsPerPixel(a.GetPixelFormat()) + 7) / 8;
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), used) != 0) {
            return false;
        }
    }
    return true;
}

Snapshot Snap(const TBitmap& bmp) {
    Snapshot s{bmp.Width(), bmp.Height(), bmp.GetPixelFormat(), {}};
    for (int y = 0; y < bmp.Height(); ++y) {
        s.bytes.insert(s.bytes.end(), bmp.ScanLine(y), bmp.ScanLine(y) + bmp.Stride());
    }
    return s;
}

void WriteBmpFile(const std::string& path, const TBitmap& bmp) {
    WriteFileAtomically(path, EncodeBmp(bmp));
}

TBitmap ReadBmpFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    TBitmap bmp;
    DecodeBmp(bytes.data(), bytes.size(), bmp);
    return bmp;
}

} // namespace tonvik::testing
