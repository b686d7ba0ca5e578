// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/ico_codec.h"

#include <gtest/gtest.h>

#include <png.h>

#include "core/errors.h"
#include "support/bmp_ico_fixtures.h"
#include "support/jpeg_png_fixtures.h"

using namespace tonvik;
using tonvik::testing::DibLayout;
using tonvik::testing::IcoImage;
using tonvik::testing::MakeIco;
using tonvik::testing::StoreRows;

namespace {

using Rows = std::vector<std::vector<std::uint8_t>>;

// Members stand in the byte order a 32-bit scan line has in memory, so braces list blue first: {0,
// 0, 255, 255} is opaque red.
struct Bgra {
    std::uint8_t b, g, r, a;
    friend bool operator==(const Bgra&, const Bgra&) = default;
};

// Reads four bytes per pixel whatever the bitmap's format and checks no bounds, so it suits 32-bit
// bitmaps and coordinates inside them.
Bgra At(const TBitmap& bmp, int x, int y) {
    const std::uint8_t* p = bmp.ScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

// An icon image: the colour rows and the mask rows, top to bottom, under one header that
// counts both.
std::vector<std::uint8_t> IconDib(int w, int h, int bits, std::vector<std::uint8_t> palette,
                                  const Rows& colour, const Rows& mask) {
    // The doubled height is how an icon's header announces the mask: a 16 x 16 image says 32 rows.
    DibLayout s;
    s.width = w;
    s.height = 2 * h;
    s.bits = bits;
    // Has to come before the move on the next line, which gives the palette away. Entries are four
    // bytes, so 12 bytes count as 3 colours and an empty palette as 0.
    s.colorsUsed = static_cast<std::uint32_t>(palette.size() / 4);
    s.palette = std::move(palette);
    s.pixels = StoreRows(colour);
    const std::vector<std::uint8_t> maskBytes = StoreRows(mask);
    // The mask follows the colour rows directly, the order an icon image is laid out in.
    s.pixels.insert(s.pixels.end(), maskBytes.begin(), maskBytes.end());
    return tonvik::testing::MakeDib(s);
}

// A flat opaque 32-bit image of the given size, with its (all clear) mask.
IcoImage Flat(int edge, Bgra c, int dirBits = 32) {
    // dirBits goes into the directory entry alone; the image itself is written at 32 bits either
    // way, so passing 0 makes an entry that does not tell its depth.
    Rows colour(static_cast<std::size_t>(edge)), mask(static_cast<std::size_t>(edge));
    for (auto& row : colour) {
        for (int x = 0; x < edge; ++x) {
            row.insert(row.end(), {c.b, c.g, c.r, c.a});
        }
    }
    for (auto& row : mask) {
        // One bit per pixel rounded up to whole bytes: 16 pixels take 2 bytes, 48 take 6. A clear
        // bit means the pixel is shown.
        row.assign(static_cast<std::size_t>((edge + 7) / 8), 0);
    }
    return {edge, edge, dirBits, IconDib(edge, edge, 32, {}, colour, mask)};
}

// Checks on every decode that the result is a 32-bit square of the edge asked for, whatever size
// the chosen image has. The checks are not fatal, so the bitmap comes back even when one fails.
TBitmap Decode(const std::vector<std::uint8_t>& file, int edge) {
    TBitmap bmp;
    DecodeIcon(file.data(), file.size(), edge, bmp);
    EXPECT_EQ(bmp.GetPixelFormat(), PixelFormat::pf32bit);
    EXPECT_EQ(bmp.Width(), edge);
    EXPECT_EQ(bmp.Height(), edge);
    return bmp;
}

const Bgra kRed{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlue{255, 0, 0, 255};

TEST(IconDecode, ThirtyTwoBitImagesKeepTheirAlpha) {
    Rows colour = {{1, 2, 3, 0, 4, 5, 6, 128}, {7, 8, 9, 255, 10, 11, 12, 64}};
    // 0xC0 is 1100 0000, so both pixels of each row are masked out. If the mask had a say, the
    // alphas 128, 255 and 64 below would be lost.
    Rows mask = {{0xC0}, {0xC0}}; // set everywhere: the alpha rules anyway
    const auto file = MakeIco({{2, 2, 32, IconDib(2, 2, 32, {}, colour, mask)}});
    const TBitmap bmp = Decode(file, 2);
    EXPECT_EQ(At(bmp, 0, 0), (Bgra{1, 2, 3, 0}));
    EXPECT_EQ(At(bmp, 1, 0), (Bgra{4, 5, 6, 128}));
    EXPECT_EQ(At(bmp, 0, 1), (Bgra{7, 8, 9, 255}));
    EXPECT_EQ(At(bmp, 1, 1), (Bgra{10, 11, 12, 64}));
}

TEST(IconDecode, ThirtyTwoBitsWithoutAlphaFallBackToTheMask) {
    Rows colour = {{1, 2, 3, 0, 4, 5, 6, 0}};
    // Both alpha bytes are 0, which would make the whole picture invisible if taken at its word.
    // The mask 0x40 is 0100 0000: the first pixel stays opaque and the second becomes transparent.
    const auto withMask = MakeIco({{2, 1, 32, IconDib(2, 1, 32, {}, colour, {{0x40}})}});
    const TBitmap a = Decode(withMask, 2 /* scaled to 2 x 2 */);
    EXPECT_EQ(At(a, 0, 0).a, 255);
    EXPECT_EQ(At(a, 1, 0).a, 0);

    // Without a mask at all the image is opaque.
    DibLayout s;
    s.width = 1;
    // Height 2 stands for one colour row and one mask row, but the pixel bytes that follow hold
    // just the one colour pixel.
    s.height = 2;
    s.bits = 32;
    s.pixels = {9, 8, 7, 0};
    const auto noMask = MakeIco({{1, 1, 32, tonvik::testing::MakeDib(s)}});
    EXPECT_EQ(At(Decode(noMask, 1), 0, 0), (Bgra{9, 8, 7, 255}));
}

// One depth at which the same four pixels are stored. The 24-bit case carries its colours in the
// row itself and gets no palette.
struct PaletteCase {
    const char* name;
    int bits;
    Rows colour; // one row of four pixels
};

class IconPaletteDecode : public ::testing::TestWithParam<PaletteCase> {};

// Four pixels: red, green, blue, red, the last two masked out.
TEST_P(IconPaletteDecode, TheMaskGivesTheAlpha) {
    const PaletteCase& c = GetParam();
    // Entries are blue, green, red and an unused byte, so indexes 0, 1 and 2 are red, green and
    // blue.
    const std::vector<std::uint8_t> palette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    // The mask 0x30 is 0011 0000, which hides the third and fourth pixels.
    const auto file =
        MakeIco({{4, 1, c.bits,
                  IconDib(4, 1, c.bits, c.bits <= 8 ? palette : std::vector<std::uint8_t>{},
                          c.colour, {{0x30}})}});
    TBitmap bmp;
    DecodeIcon(file.data(), file.size(), 4, bmp); // a 4 x 1 image scaled to 4 x 4
    // Fatal, because the loop below reads raw bytes up to x = 3. The single source row must fill
    // each of the four result rows. For masked pixels only the alpha is compared, leaving their
    // colour open.
    ASSERT_EQ(bmp.Width(), 4);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(At(bmp, 0, y), kRed);
        EXPECT_EQ(At(bmp, 1, y), kGreen);
        EXPECT_EQ(At(bmp, 2, y).a, 0);
        EXPECT_EQ(At(bmp, 3, y).a, 0);
    }
}

// The 4-bit row packs two pixels to a byte, high half first, so 0x01, 0x20 reads as 0, 1, 2, 0,
// the same indexes as the 8-bit row. The names end up in the test names, so they must be unique
// and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Depths, IconPaletteDecode,
    ::testing::Values(PaletteCase{"bits8", 8, {{0, 1, 2, 0}}},
                      PaletteCase{"bits4", 4, {{0x01, 0x20}}},
                      PaletteCase{"bits24", 24, {{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 255}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IconDecode, OneBitImagesUseTheirTwoColours) {
    const std::vector<std::uint8_t> palette = {0, 0, 0, 0, 255, 255, 255, 0};
    // 0xF0 gives the first four pixels index 1, white, and the other four index 0, black. The mask
    // 0x01 sets the lowest bit, which belongs to the last pixel, x = 7.
    const auto file = MakeIco({{8, 1, 1, IconDib(8, 1, 1, palette, {{0xF0}}, {{0x01}})}});
    TBitmap bmp;
    DecodeIcon(file.data(), file.size(), 8, bmp);
    EXPECT_EQ(At(bmp, 0, 0), (Bgra{255, 255, 255, 255}));
    EXPECT_EQ(At(bmp, 4, 0), (Bgra{0, 0, 0, 255}));
    EXPECT_EQ(At(bmp, 7, 0).a, 0);
}

TEST(IconDecode, PngImagesAreReadWithTheirTransparency) {
    tonvik::testing::PngLayout s;
    s.width = 8;
    s.height = 8;
    s.colourType = PNG_COLOR_TYPE_PALETTE;
    s.bitDepth = 8;
    s.palette = {{255, 0, 0}, {0, 0, 255}};
    // Shorter than the palette on purpose: index 0 gets alpha 0, while index 1 has no entry and is
    // therefore opaque, as PNG defines it. The left half is transparent and the right half blue.
    s.paletteAlpha = {0};
    s.pixel = [](int x, int, std::uint16_t* v) { v[0] = x < 4 ? 0 : 1; };
    const auto file = MakeIco({{8, 8, 32, tonvik::testing::MakePng(s)}});
    const TBitmap bmp = Decode(file, 8);
    EXPECT_EQ(At(bmp, 1, 1).a, 0);
    EXPECT_EQ(At(bmp, 6, 6), kBlue);
}

TEST(IconDecode, ChoosesTheClosestSizePreferringLargerThenDeeper) {
    const auto file = MakeIco({Flat(16, kRed), Flat(32, kGreen), Flat(48, kBlue)});
    EXPECT_EQ(At(Decode(file, 32), 5, 5), kGreen);
    EXPECT_EQ(At(Decode(file, 16), 5, 5), kRed);
    EXPECT_EQ(At(Decode(file, 24), 5, 5), kGreen); // 16 and 32 are as close: the larger
    // 40 lies 8 away from both 32 and 48, so the larger is taken again. Sizes beyond either end of
    // the list, 256 and 1, get the nearest end. Each image is one flat colour, so a single pixel
    // tells which was chosen.
    EXPECT_EQ(At(Decode(file, 40), 5, 5), kBlue);
    EXPECT_EQ(At(Decode(file, 256), 200, 200), kBlue);
    EXPECT_EQ(At(Decode(file, 1), 0, 0), kRed);

    // Two images of one size: the deeper wins, whatever its place and even when the
    // directory leaves its depth at 0.
    const IcoImage shallow = {16, 16, 8, [] {
                                  Rows colour(16, std::vector<std::uint8_t>(16, 0));
                                  Rows mask(16, std::vector<std::uint8_t>(2, 0));
                                  return IconDib(16, 16, 8, {0, 0, 255, 0}, colour, mask);
                              }()};
    // The directory says 0 bits here against 8 for the other image, so the depth has to come from
    // the image itself for green to win.
    const IcoImage deep = Flat(16, kGreen, 0);
    EXPECT_EQ(At(Decode(MakeIco({shallow, deep}), 16), 3, 3), kGreen);
    EXPECT_EQ(At(Decode(MakeIco({deep, shallow}), 16), 3, 3), kGreen);
}

TEST(IconDecode, ZeroInTheDirectoryMeans256) {
    tonvik::testing::PngLayout s;
    s.width = 256;
    s.height = 256;
    s.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    s.pixel = [](int x, int y, std::uint16_t* v) {
        v[0] = x;
        v[1] = y;
        v[2] = 7;
        v[3] = 200;
    };
    // A 16 x 16 image stands first, so reading 0 literally would make that one the closer match to
    // 256.
    const auto file = MakeIco({Flat(16, kRed), {0, 0, 32, tonvik::testing::MakePng(s)}});
    const TBitmap bmp = Decode(file, 256);
    // Red is x, green is y, so an exact match at one point also shows that no row or column moved.
    EXPECT_EQ(At(bmp, 100, 30), (Bgra{7, 30, 100, 200})); // unscaled
    // 256 is 56 away from 200 and 16 is 184 away. Alpha 200 proves the choice, since the small
    // image has 255, and shows that scaling leaves an even alpha alone.
    EXPECT_EQ(At(Decode(file, 200), 0, 0).a, 200);
}

TEST(IconDecode, ScalingKeepsFlatColoursAndWeighsColourByAlpha) {
    Rows colour = {{0, 0, 255, 255, 0, 255, 0, 255}, {255, 0, 0, 255, 255, 255, 255, 255}};
    const auto twoByTwo = MakeIco({{2, 2, 32, IconDib(2, 2, 32, {}, colour, {{0}, {0}})}});
    const TBitmap big = Decode(twoByTwo, 4);
    EXPECT_EQ(At(big, 0, 0), kRed);
    EXPECT_EQ(At(big, 3, 0), kGreen);
    EXPECT_EQ(At(big, 0, 3), kBlue);
    EXPECT_EQ(At(big, 3, 3), (Bgra{255, 255, 255, 255}));

    // A transparent red pixel beside an opaque blue one: half covered, all blue.
    Rows pair = {{0, 0, 255, 0, 255, 0, 0, 255}};
    const auto file = MakeIco({{2, 1, 32, IconDib(2, 1, 32, {}, pair, {{0}})}});
    const TBitmap one = Decode(file, 1);
    EXPECT_EQ(At(one, 0, 0), (Bgra{255, 0, 0, 128}));
}

TEST(IconDecode, RefusesSizesThatCannotBeShown) {
    const auto file = MakeIco({Flat(16, kRed)});
    TBitmap bmp;
    // The file itself is valid, so the edge is the one thing to refuse. The bitmap must still be
    // empty after both throws.
    for (int edge : {0, -16}) {
        EXPECT_THROW(DecodeIcon(file.data(), file.size(), edge, bmp), EInvalidGraphic);
    }
    EXPECT_TRUE(bmp.Empty());
}

} // namespace
