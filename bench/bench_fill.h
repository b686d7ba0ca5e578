// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "core/bitmap.h"

// The picture every benchmark works on: 6000 x 4000, as a camera gives it.
namespace tonvik::bench {

constexpr int kBenchWidth = 6000;
constexpr int kBenchHeight = 4000;

// Smooth gradients with a little noise in every channel, the fourth byte (at 32 bits per
// pixel) varying too. The same seed gives the same picture every time.
inline void FillBenchPicture(TBitmap& bmp, int width = kBenchWidth, int height = kBenchHeight,
                             PixelFormat format = PixelFormat::pf32bit) {
    bmp.Allocate(width, height, format);
    const int step = format == PixelFormat::pf24bit ? 3 : 4;
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bmp.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const unsigned noise = seed >> 28;
            std::uint8_t* p = row + step * x;
            p[0] = static_cast<std::uint8_t>((x * 255 / width + noise) & 0xFF);
            p[1] = static_cast<std::uint8_t>((y * 255 / height + noise) & 0xFF);
            p[2] = static_cast<std::uint8_t>(((x + y) * 127 / (width + height) + 64 + noise));
            if (step == 4) {
                p[3] = static_cast<std::uint8_t>(seed >> 24);
            }
        }
    }
}

} // namespace tonvik::bench
