// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "core/bitmap.h"

// The 3 x 3 convolution written straight from its rules, to check the fast filters against: sums in
// extended precision held as double after every step, in the order i (horizontal) outer, j
// (vertical) inner; division by the sum of the weights unless it is 0; limited as a floating value,
// then truncated; borders repeat the nearest pixel.
namespace tonvik::reference {

// w[i][j] weighs the pixel in column x + i - 1 of row y + j - 1.
struct Kernel3x3 {
    double w[3][3];
};

inline Kernel3x3 SharpenKernel() {
    Kernel3x3 k{};
    k.w[1][1] = 1.8;
    k.w[0][1] = k.w[2][1] = k.w[1][0] = k.w[1][2] = -0.2;
    return k;
}

inline Kernel3x3 ReliefKernel() {
    // Laid out as the picture: rows above, same, below; w[i][j] is column i, row j.
    const double picture[3][3] = {{1, 1, 0}, {1, 1, -1}, {0, -1, -1}};
    Kernel3x3 k{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            k.w[i][j] = picture[j][i];
        }
    }
    return k;
}

inline Kernel3x3 BlurKernel() {
    Kernel3x3 k{};
    for (auto& column : k.w) {
        for (double& w : column) {
            w = 1.0;
        }
    }
    return k;
}

// The result of the kernel over `in` (brought to pf32bit); the fourth byte is the input's.
inline void Convolve(const TBitmap& in, TBitmap& out, const Kernel3x3& k) {
    TBitmap src;
    src.Assign(in);
    src.SetPixelFormat(PixelFormat::pf32bit);
    out.Assign(src);
    const int w = src.Width();
    const int h = src.Height();
    double total = 0.0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            total = static_cast<double>(static_cast<long double>(total) + k.w[i][j]);
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum[3] = {0.0, 0.0, 0.0};
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    int sy = y + j - 1;
                    int sx = x + i - 1;
                    sy = sy < 0 ? 0 : (sy > h - 1 ? h - 1 : sy);
                    sx = sx < 0 ? 0 : (sx > w - 1 ? w - 1 : sx);
                    const std::uint8_t* p = src.ScanLine(sy) + 4 * sx;
                    for (int c = 0; c < 3; ++c) {
                        sum[c] = static_cast<double>(static_cast<long double>(sum[c]) +
                                                     static_cast<long double>(k.w[i][j]) * p[c]);
                    }
                }
            }
            for (int c = 0; c < 3; ++c) {
                double s = sum[c];
                if (total != 0.0) {
                    s = static_cast<double>(static_cast<long double>(s) / total);
                }
                s = s > 255.0 ? 255.0 : (s < 0.0 ? 0.0 : s);
                out.ScanLine(y)[4 * x + c] = static_cast<std::uint8_t>(static_cast<int>(s));
            }
        }
    }
}

} // namespace tonvik::reference
