// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/bitmap.h"

// Turns, mirrors and resizing written straight from their definitions, one pixel at a
// time, for the fast code to be compared with.
namespace tonvik::reference {

// Builds the expected pictures for turns, mirrors and resizes by moving whole pixels as 32-bit
// values, so the fourth byte travels with the colour. Sources must already be pf32bit and
// coordinates inside the picture, because nothing here converts or checks them. Each builder
// allocates its own output and writes every pixel of it once, leaving the source alone.
inline std::uint32_t Px(const TBitmap& bmp, int x, int y) {
    std::uint32_t v;
    std::memcpy(&v, bmp.ScanLine(y) + 4 * x, 4);
    return v;
}

inline void SetPx(TBitmap& bmp, int x, int y, std::uint32_t v) {
    std::memcpy(bmp.ScanLine(y) + 4 * x, &v, 4);
}

inline TBitmap ReferenceTurn(const TBitmap& src, bool right) {
    const int w = src.Width(), h = src.Height();
    TBitmap out;
    out.Allocate(h, w, PixelFormat::pf32bit);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (right) {
                // The top row becomes the right column: in a 3 x 2 picture, pixel (0, 0) lands at
                // (1, 0).
                SetPx(out, h - 1 - y, x, Px(src, x, y));
            } else {
                // The top row becomes the left column, read upwards: in a 3 x 2 picture, pixel (0,
                // 0) lands at (0, 2).
                SetPx(out, y, w - 1 - x, Px(src, x, y));
            }
        }
    }
    return out;
}

inline TBitmap ReferenceFlip(const TBitmap& src, bool vertical) {
    const int w = src.Width(), h = src.Height();
    TBitmap out;
    out.Allocate(w, h, PixelFormat::pf32bit);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (vertical) {
                SetPx(out, x, y, Px(src, x, h - 1 - y));
            } else {
                SetPx(out, w - 1 - x, y, Px(src, x, y));
            }
        }
    }
    return out;
}

inline int ReferenceSource(int i, int from, int to) {
    // Rounding the ratio to float decides which pixel is taken: from 14 to 20 it is just below
    // 0.7, so i = 10 gives 6, not 7.
    const float ratio = static_cast<float>(static_cast<double>(from) / to);
    return static_cast<int>(std::floor(static_cast<double>(i) * static_cast<double>(ratio)));
}

inline TBitmap ReferenceResize(const TBitmap& src, int newWidth, int newHeight) {
    TBitmap out;
    out.Allocate(newWidth, newHeight, PixelFormat::pf32bit);
    for (int x = 0; x < newWidth; ++x) {
        for (int y = 0; y < newHeight; ++y) {
            const int sx = ReferenceSource(x, src.Width(), newWidth);
            const int sy = ReferenceSource(y, src.Height(), newHeight);
            SetPx(out, x, y, Px(src, sx, sy));
        }
    }
    return out;
}

} // namespace tonvik::reference
