// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/area_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "support/pictures.h"
#include "system/parallel.h"

using namespace tonvik;
using tonvik::testing::RandomPicture;

namespace {

// Checks AreaScale, which fills a buffer of 4-byte pixels supplied by the caller, against results
// worked out another way. Scale wraps the call with tightly packed rows, 4 * width bytes apart,
// and returns the buffer as a vector that the tests index by pixel and channel. ExactMean gives
// the expected value for the small sizes, where a tolerance is needed. The other tests compare
// exactly: with the source itself, with a flat colour, with a widened copy of the source and with
// a run on another number of threads.
std::vector<std::uint8_t> Scale(const TBitmap& src, int width, int height,
                                bool averageFourth = false) {
    std::vector<std::uint8_t> out(std::size_t{4} * width * height);
    effects::AreaScale(src, out.data(), std::ptrdiff_t{4} * width, width, height, averageFourth);
    return out;
}

// The exact mean of the covered area, in doubles.
double ExactMean(const TBitmap& src, int width, int height, int x, int y, int channel) {
    // A new pixel covers sx by sy source pixels. Going from 3 columns to 2, sx is 1.5 and new
    // column 0 covers 0 to 1.5: all of source column 0, weight 1, and half of column 1, weight
    // 0.5.
    const double sx = static_cast<double>(src.Width()) / width;
    const double sy = static_cast<double>(src.Height()) / height;
    double sum = 0;
    for (int r = 0; r < src.Height(); ++r) {
        // The overlap of row r with the covered span; rows outside the span give a negative
        // length, which the outer max turns into 0.
        const double wy =
            std::max(0.0, std::min(r + 1.0, (y + 1) * sy) - std::max(r + 0.0, y * sy));
        for (int c = 0; c < src.Width() && wy > 0; ++c) {
            const double wx =
                std::max(0.0, std::min(c + 1.0, (x + 1) * sx) - std::max(c + 0.0, x * sx));
            // Counts 4 bytes to a pixel, so src must be a 32-bit picture.
            sum += wx * wy * src.ScanLine(r)[4 * c + channel];
        }
    }
    return sum / (sx * sy);
}

// Every small size each way, shrinking and enlarging: each colour within two levels of
// the exact area mean (the weights are kept to 1/256), the fourth byte 0xFF, or, when it
// is averaged too (an opacity), within two levels of its mean, the colours unchanged.
TEST(AreaScaleTest, SmallSizesStayCloseToTheExactAreaMean) {
    for (int sw = 1; sw <= 7; ++sw) {
        for (int sh = 1; sh <= 5; ++sh) {
            // sh stays below 10, so each size gets a seed of its own: 3 x 4 uses 34.
            const TBitmap src = RandomPicture(sw, sh, static_cast<std::uint32_t>(sw * 10 + sh));
            for (int dw : {1, 2, 3, 5, 9}) {
                for (int dh : {1, 2, 4, 7}) {
                    const std::vector<std::uint8_t> out = Scale(src, dw, dh);
                    const std::vector<std::uint8_t> withFourth = Scale(src, dw, dh, true);
                    for (int y = 0; y < dh; ++y) {
                        for (int x = 0; x < dw; ++x) {
                            const std::size_t at = 4 * (std::size_t{1} * y * dw + x);
                            const std::uint8_t* px = &out[at];
                            for (int k = 0; k < 3; ++k) {
                                EXPECT_NEAR(px[k], ExactMean(src, dw, dh, x, y, k), 2.0)
                                    << sw << "x" << sh << " to " << dw << "x" << dh << " at " << x
                                    << "," << y;
                                EXPECT_EQ(withFourth[at + k], px[k]);
                            }
                            EXPECT_EQ(px[3], 0xFF);
                            EXPECT_NEAR(withFourth[at + 3], ExactMean(src, dw, dh, x, y, 3), 2.0);
                        }
                    }
                }
            }
        }
    }
}

TEST(AreaScaleTest, SameSizeCopiesAndOneColourStaysThatColour) {
    const TBitmap src = RandomPicture(13, 11);
    const std::vector<std::uint8_t> same = Scale(src, 13, 11);
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 13; ++x) {
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(same[4 * (13 * y + x) + k], src.ScanLine(y)[4 * x + k]);
            }
        }
    }
    TBitmap flat;
    // The ratios to 800 x 700 and to 3 x 2 are not whole, so weights are fractional, and if they
    // did not add up to one the flat colour would drift. 800 x 700 also shrinks the width while it
    // enlarges the height.
    flat.Allocate(997, 31, PixelFormat::pf32bit);
    for (int y = 0; y < flat.Height(); ++y) {
        for (int x = 0; x < flat.Width(); ++x) {
            flat.SetPixel(x, y, RGBColor(255, 1, 128));
        }
    }
    for (const auto& [w, h] : {std::pair{800, 700}, std::pair{3, 2}, std::pair{1, 1}}) {
        const std::vector<std::uint8_t> out = Scale(flat, w, h);
        for (std::size_t i = 0; i < out.size(); i += 4) {
            // Bytes lie blue, green, red, so RGBColor(255, 1, 128) reads back as 128, 1, 255.
            ASSERT_EQ(out[i], 128);
            ASSERT_EQ(out[i + 1], 1);
            ASSERT_EQ(out[i + 2], 255);
        }
    }
}

// 24-bit rows are read as they are, other formats through a 32-bit copy: the colours
// decide the result, not the format.
TEST(AreaScaleTest, EveryPixelFormatGivesTheResultOfItsColours) {
    const TBitmap src = RandomPicture(37, 23);
    for (PixelFormat pf : {PixelFormat::pf24bit, PixelFormat::pf16bit, PixelFormat::pf8bit}) {
        TBitmap other;
        other.Assign(src);
        other.SetPixelFormat(pf);
        TBitmap wide;
        // Widened from other, not from src, so whatever the 16-bit and 8-bit formats lose is
        // missing on both sides of the comparison.
        wide.Assign(other);
        wide.SetPixelFormat(PixelFormat::pf32bit);
        EXPECT_EQ(Scale(other, 11, 9), Scale(wide, 11, 9)) << BitsPerPixel(pf);
    }
}

TEST(AreaScaleTest, OneThreadAndManyGiveTheSameBits) {
    const TBitmap src = RandomPicture(1203, 905);
    // The thread count outlives the test, so the old value is kept and put back before the
    // comparison.
    const int saved = WorkerThreads();
    SetWorkerThreads(1);
    const std::vector<std::uint8_t> one = Scale(src, 800, 700);
    SetWorkerThreads(3);
    const std::vector<std::uint8_t> three = Scale(src, 800, 700);
    SetWorkerThreads(saved);
    EXPECT_EQ(one, three);
}

} // namespace
