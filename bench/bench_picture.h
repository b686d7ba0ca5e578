#pragma once

#include <cstdint>
#include <cstring>

#include "bench_opencv.h"

#include "platform/bitmap.h"

// The picture the core benchmarks work on: 6000 x 4000 at 32 bits per pixel (96 MB), as a
// camera gives it. Bitmaps are made once per process and reused by every iteration, so the
// figures show the work and not the first touch of fresh memory.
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
