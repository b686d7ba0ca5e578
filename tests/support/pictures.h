// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/bitmap.h"

namespace tonvik::testing {

// A pf32bit picture of random colours (fourth bytes random too), the same for the same seed.
TBitmap RandomPicture(int width, int height, std::uint32_t seed = 1);

// True when both have the same size, format, palette and pixel bytes (row padding aside).
bool SamePixels(const TBitmap& a, const TBitmap& b);

// Size, format and every byte of the rows, padding included: to show that a picture did
// not change at all.
struct Snapshot {
    int width, height;
    PixelFormat format;
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};
Snapshot Snap(const TBitmap& bmp);

// Writes the picture as a BMP file through the program's own writer.
void WriteBmpFile(const std::string& path, const TBitmap& bmp);
// Reads a BMP file through the program's own reader.
TBitmap ReadBmpFile(const std::string& path);

} // namespace tonvik::testing
