/*
 * Checks bitmap storage through small pictures: row sizes, refused allocations, format conversion
 * and copying. The pixel tests call Allocate first, then write through SetPixel or ScanLine and
 * read the result back. Formats with a palette get their colours before any pixel is set.
 */
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

using namespace tonvik;

TEST(Bitmap, RowsArePaddedToWholeWords) {
    // 33 bits need 5 bytes, padded to 8; three 24-bit pixels need 9, padded to 12.
    EXPECT_EQ(RowBytes(1, PixelFormat::pf1bit), 4u);
    EXPECT_EQ(RowBytes(33, PixelFormat::pf1bit), 8u);
    EXPECT_EQ(RowBytes(3, PixelFormat::pf24bit), 12u);
    EXPECT_EQ(RowBytes(5, PixelFormat::pf15bit), 12u);
    EXPECT_EQ(RowBytes(7, PixelFormat::pf32bit), 28u);
}

TEST(Bitmap, RefusesSizesItCannotHoldBeforeAllocating) {
    TBitmap bmp;
    EXPECT_THROW(bmp.Allocate(-1, 5, PixelFormat::pf32bit), EOutOfResources);
    EXPECT_THROW(bmp.Allocate(100000, 100000, PixelFormat::pf32bit), EOutOfResources);
    // Padding counts: each one-byte row takes four, so this asks for 2^30 + 4 bytes.
    EXPECT_THROW(bmp.Allocate(1, (1 << 28) + 1, PixelFormat::pf8bit), EOutOfResources);
    EXPECT_TRUE(bmp.Empty());
}

TEST(Bitmap, EveryFormatConvertsTo32BitsWithItsColours) {
    // Components are only 0 or 255, which survive 15 and 16 bits exactly.
    const TColor colours[] = {RGBColor(255, 0, 0), RGBColor(0, 255, 0), RGBColor(0, 0, 255),
                              RGBColor(255, 255, 255), RGBColor(0, 0, 0)};
    for (PixelFormat pf : {PixelFormat::pf24bit, PixelFormat::pf15bit, PixelFormat::pf16bit,
                           PixelFormat::pf8bit, PixelFormat::pf4bit}) {
        TBitmap bmp;
        if (HasPalette(pf)) {
            bmp.Palette() = {
                {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}};
        }
        bmp.Allocate(5, 2, pf);
        for (int x = 0; x < 5; ++x) {
            bmp.SetPixel(x, 1, colours[x]);
        }
        bmp.SetPixelFormat(PixelFormat::pf32bit);
        for (int x = 0; x < 5; ++x) {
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
            a.ScanLine(y)[i] = static_cast<std::uint8_t>(y * 12 + i);
        }
    }
    TBitmap b;
    b.Allocate(3, 2, PixelFormat::pf32bit);
    const std::uint8_t* before = b.ScanLine(0);
    b.Assign(a);
    EXPECT_EQ(b.ScanLine(0), before); // same size: the memory is reused
    EXPECT_EQ(b.Width(), 3);
    // Row 1, byte 11 was filled with 1 * 12 + 11 = 23.
    EXPECT_EQ(b.ScanLine(1)[11], 23);
    EXPECT_EQ(b.ScanLine(0)[3], 3);
}
