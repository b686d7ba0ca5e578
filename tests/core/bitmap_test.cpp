// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/bitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/errors.h"
#include "support/pictures.h"

using namespace tonvik;

// Checks the bitmap's memory: how long a row is, which sizes Allocate refuses, and what survives
// when pixels are converted or copied. The tests write pixels through SetPixel or straight into
// ScanLine, run SetPixelFormat, Assign or AssignConverted, and read the result back. Pointers
// taken from ScanLine before a copy and compared afterwards tell whether the memory was reused.
TEST(Bitmap, RowsArePaddedToWholeWords) {
    EXPECT_EQ(RowBytes(1, PixelFormat::pf1bit), 4u);
    // 33 pixels of one bit need one bit more than a 4-byte word holds, so the row takes two words.
    EXPECT_EQ(RowBytes(33, PixelFormat::pf1bit), 8u);
    // Three pixels of 3 bytes make 9 bytes, rounded up to 12.
    EXPECT_EQ(RowBytes(3, PixelFormat::pf24bit), 12u);
    EXPECT_EQ(RowBytes(5, PixelFormat::pf15bit), 12u);
    EXPECT_EQ(RowBytes(7, PixelFormat::pf32bit), 28u);
}

TEST(Bitmap, RefusesSizesItCannotHoldBeforeAllocating) {
    TBitmap bmp;
    EXPECT_THROW(bmp.Allocate(-1, 5, PixelFormat::pf32bit), EOutOfResources);
    EXPECT_THROW(bmp.Allocate(100000, 100000, PixelFormat::pf32bit), EOutOfResources);
    // A row of one 8-bit pixel is still padded to 4 bytes, so these rows would take 2^30 + 4
    // bytes, four times the number of pixels.
    EXPECT_THROW(bmp.Allocate(1, (1 << 28) + 1, PixelFormat::pf8bit), EOutOfResources);
    // A refused Allocate must leave the bitmap as it was, here without a picture.
    EXPECT_TRUE(bmp.Empty());
}

TEST(Bitmap, EveryFormatConvertsTo32BitsWithItsColours) {
    const TColor colours[] = {RGBColor(255, 0, 0), RGBColor(0, 255, 0), RGBColor(0, 0, 255),
                              RGBColor(255, 255, 255), RGBColor(0, 0, 0)};
    // One bit a pixel tells only two colours apart, so that format cannot carry these five and is
    // not in the list.
    for (PixelFormat pf : {PixelFormat::pf24bit, PixelFormat::pf15bit, PixelFormat::pf16bit,
                           PixelFormat::pf8bit, PixelFormat::pf4bit}) {
        TBitmap bmp;
        if (HasPalette(pf)) {
            // Entries are in the order blue, green, red, unused: {0, 0, 255, 0} is red. They match
            // the order of the colours above, so each has an exact entry.
            bmp.Palette() = {
                {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}};
        }
        bmp.Allocate(5, 2, pf);
        for (int x = 0; x < 5; ++x) {
            bmp.SetPixel(x, 1, colours[x]);
        }
        bmp.SetPixelFormat(PixelFormat::pf32bit);
        for (int x = 0; x < 5; ++x) {
            // Channels of 0 and 255 are the lowest and highest levels in 5 or 6 bits too, so exact
            // equality can be asked even of the 15 and 16-bit formats.
            EXPECT_EQ(bmp.GetPixel(x, 1), colours[x]) << BitsPerPixel(pf) << " bits, x=" << x;
            EXPECT_EQ(bmp.ScanLine(1)[4 * x + 3], 0);
        }
    }
}

TEST(Bitmap, AssignCopiesEverythingAndKeepsTheFourthByte) {
    TBitmap a;
    a.Allocate(3, 2, PixelFormat::pf32bit);
    for (int y = 0; y < 2; ++y) {
        for (int i = 0; i < 12; ++i) {
            // The bytes count from 0 to 23 across both rows, so each value names its own place:
            // row 1, byte 11 holds 12 + 11 = 23.
            a.ScanLine(y)[i] = static_cast<std::uint8_t>(y * 12 + i);
        }
    }
    TBitmap b;
    b.Allocate(3, 2, PixelFormat::pf32bit);
    const std::uint8_t* before = b.ScanLine(0);
    b.Assign(a);
    EXPECT_EQ(b.ScanLine(0), before); // same size: the memory is reused
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.ScanLine(1)[11], 23);
    // Byte 3 is the fourth byte of the first pixel, which GetPixel would not show.
    EXPECT_EQ(b.ScanLine(0)[3], 3);
}

// AssignConverted is SetPixelFormat into memory the bitmap already has: the same bytes and
// palette for every format each way, on pictures small enough to show the borders and one
// large enough to be converted on the worker threads.
TEST(Bitmap, AssignConvertedGivesWhatSetPixelFormatGivesInTheMemoryItHas) {
    const PixelFormat formats[] = {PixelFormat::pf1bit,  PixelFormat::pf4bit,  PixelFormat::pf8bit,
                                   PixelFormat::pf15bit, PixelFormat::pf16bit, PixelFormat::pf24bit,
                                   PixelFormat::pf32bit};
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {9, 4}, {1100, 1000}};
    for (const auto& [width, height] : sizes) {
        TBitmap source = tonvik::testing::RandomPicture(width, height, 5);
        for (const PixelFormat from : formats) {
            TBitmap in;
            in.AssignConverted(source, from);
            // Ending the list with the source's own format covers the conversion that changes
            // nothing.
            for (const PixelFormat to :
                 {PixelFormat::pf32bit, PixelFormat::pf24bit, PixelFormat::pf8bit, from}) {
                SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", " +
                             std::to_string(BitsPerPixel(from)) + " to " +
                             std::to_string(BitsPerPixel(to)) + " bits");
                TBitmap expected;
                expected.Assign(in);
                expected.SetPixelFormat(to);
                TBitmap out;
                // Allocating with the target size and format first gives AssignConverted memory
                // that fits, so the pointer must not change.
                out.Allocate(width, height, to);
                const std::uint8_t* memory = out.ScanLine(0);
                out.AssignConverted(in, to);
                EXPECT_EQ(out.ScanLine(0), memory);
                EXPECT_TRUE(tonvik::testing::SamePixels(out, expected));
                EXPECT_EQ(out.Palette(), expected.Palette());
            }
        }
    }
}

#ifdef TONVIK_CHECK_ROWS
// Sanitizer builds: the memory of a smaller picture in a reused block is still there to
// read, so only the row check can tell a row past the picture.
TEST(BitmapDeathTest, ScanLineOutsideThePictureAbortsSayingWhichRow) {
    TBitmap bmp;
    bmp.Allocate(8, 8, PixelFormat::pf32bit);
    bmp.Allocate(4, 3, PixelFormat::pf32bit);
    // The 4 x 3 picture takes 48 bytes where the 8 x 8 one took 256. Its rows are 0 to 2, so 3 is
    // the first one outside.
    EXPECT_DEATH(bmp.ScanLine(3), "row 3 is outside the picture's 3 rows");
    // The cast calls ScanLine the way code holding a read-only bitmap does.
    EXPECT_DEATH(static_cast<const TBitmap&>(bmp).ScanLine(-1), "row -1 is outside");
}
#endif
