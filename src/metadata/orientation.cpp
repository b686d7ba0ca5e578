// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "metadata/orientation.h"

#include <cstring>
#include <utility>

namespace tonvik {

namespace {

// Where the pixel at (u, v) of the upright picture is stored, for a stored picture of
// w x h. Orientations 5 to 8 swap the axes.
struct Source {
    int x, y;
};

// For 5 to 8, u runs below h and v below w, which keeps the result inside the stored picture. With
// orientation 6 and a stored 4 x 3, the upright picture is 3 x 4: its (0, 0) comes from (0, 2),
// the stored bottom left, and its (2, 0) from (0, 0).
Source SourceOf(int orientation, int u, int v, int w, int h) {
    switch (orientation) {
    case 2:
        return {w - 1 - u, v};
    case 3:
        return {w - 1 - u, h - 1 - v};
    case 4:
        return {u, h - 1 - v};
    case 5:
        return {v, u};
    case 6:
        return {v, h - 1 - u};
    case 7:
        return {w - 1 - v, h - 1 - u};
    case 8:
        return {w - 1 - v, u};
    default:
        return {u, v};
    }
}

// The leftmost pixel has the highest bits. At 1 bit, x = 10 is in byte 1, shifted down by 8 - 1 -
// 2 = 5.
unsigned ReadIndex(const std::uint8_t* row, int x, int bits) {
    const int bit = x * bits;
    return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1U << bits) - 1);
}

// Clears the pixel's own bits before setting them, so its neighbours in the byte survive. The
// index must fit in `bits`.
void WriteIndex(std::uint8_t* row, int x, int bits, unsigned index) {
    const int bit = x * bits;
    const int shift = 8 - bits - bit % 8;
    const unsigned mask = ((1U << bits) - 1) << shift;
    row[bit / 8] = static_cast<std::uint8_t>((row[bit / 8] & ~mask) | (index << shift));
}

} // namespace

void ApplyOrientation(TBitmap& bmp, int orientation) {
    if (orientation < 2 || orientation > 8 || bmp.Empty()) {
        return;
    }
    const int w = bmp.Width(), h = bmp.Height();
    const bool swap = orientation >= 5;
    TBitmap out;
    out.Palette() = bmp.Palette();
    out.Allocate(swap ? h : w, swap ? w : h, bmp.GetPixelFormat());
    const int bits = BitsPerPixel(bmp.GetPixelFormat());
    // Zero for depths below 8 bits, which sends the pixels through the index functions instead of
    // memcpy.
    const int bytes = bits / 8;
    for (int v = 0; v < out.Height(); ++v) {
        std::uint8_t* row = out.ScanLine(v);
        std::memset(row, 0, out.Stride()); // the padding after the pixels stays zero
        for (int u = 0; u < out.Width(); ++u) {
            const Source s = SourceOf(orientation, u, v, w, h);
            const std::uint8_t* in = bmp.ScanLine(s.y);
            if (bytes > 0) {
                std::memcpy(row + static_cast<std::size_t>(u) * bytes,
                            in + static_cast<std::size_t>(s.x) * bytes, bytes);
            } else {
                WriteIndex(row, u, bits, ReadIndex(in, s.x, bits));
            }
        }
    }
    // Replaced only now, since any output row may need any stored row until the loop ends.
    bmp = std::move(out);
}

} // namespace tonvik
