// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <cstring>

#include "bench_fill.h"
#include "bench_opencv.h"

#include "core/bitmap.h"

// The picture the core benchmarks work on, at 32 bits per pixel (96 MB). Bitmaps are made once per
// process and reused by every iteration, so the figures show the work and not the first touch of
// fresh memory.
namespace tonvik::bench {

// One shared picture per role, filled on first use.
inline TBitmap& SharedPicture() {
    static TBitmap bmp = [] {
        TBitmap b;
        FillBenchPicture(b);
        return b;
    }();
    return bmp;
}

inline TBitmap& SharedScratch() {
    static TBitmap bmp = [] {
        TBitmap b;
        b.Assign(SharedPicture());
        return b;
    }();
    return bmp;
}

// A view of the bitmap's own memory for OpenCV (no copy).
inline cv::Mat AsMat(TBitmap& bmp) {
    return cv::Mat(bmp.Height(), bmp.Width(), CV_8UC4, bmp.ScanLine(0), bmp.Stride());
}

inline std::int64_t PictureBytes(const TBitmap& bmp) {
    return static_cast<std::int64_t>(bmp.Stride()) * bmp.Height();
}

} // namespace tonvik::bench
