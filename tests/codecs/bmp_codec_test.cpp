// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/bmp_codec.h"

#include <bit>
#include <cmath>

#include <gtest/gtest.h>

#include "core/byte_order.h"
#include "core/errors.h"
#include "support/bmp_ico_fixtures.h"
#include "support/pictures.h"

using namespace tonvik;
using tonvik::testing::DibLayout;
using tonvik::testing::MakeBmp;
using tonvik::testing::SamePixels;
using tonvik::testing::StoreRows;

namespace {

// The coordinates count from the top left, whichever way up the file stores its rows. A `fourth`
// of -1 skips that check, while 0 is a real expectation: the byte must then have been cleared. It
// may be set for pf32bit cases only, since the test finds it at 4 * x + 3 in the row.
struct PixelCheck {
    int x, y;
    TColor colour;
    int fourth = -1; // the fourth byte of a pf32bit pixel, when it matters
};

// One encoded file with what decoding it must give. `height` is the picture's height and so
// positive even for a top-down file, `paletteSize` is 0 for formats without a table, and `pixels`
// samples the spots that matter to the case. `name` also becomes the test's name, so two cases
// must still differ once their punctuation has become underscores.
struct BmpCase {
    const char* name;
    std::vector<std::uint8_t> file;
    PixelFormat format;
    int width, height;
    std::size_t paletteSize;
    std::vector<PixelCheck> pixels;
};

// Colour table entries as headers of 40 bytes and more have them: blue, green, red and a zero
// byte. The 12-byte header has 3-byte entries instead, so CoreFourBit builds its own table.
std::vector<std::uint8_t> Quads(std::initializer_list<TColor> colours) {
    std::vector<std::uint8_t> out;
    for (TColor c : colours) {
        out.insert(out.end(), {static_cast<std::uint8_t>(GetBValue(c)),
                               static_cast<std::uint8_t>(GetGValue(c)),
                               static_cast<std::uint8_t>(GetRValue(c)), 0});
    }
    return out;
}

constexpr TColor kRed = RGBColor(255, 0, 0), kGreen = RGBColor(0, 255, 0),
                 kBlue = RGBColor(0, 0, 255), kWhite = RGBColor(255, 255, 255),
                 kBlack = RGBColor(0, 0, 0);

// The header size picks the header variant and a negative `h` means top-down rows. Compression 0
// is plain, 1 is RLE8, 2 is RLE4, 3 is bit fields and 6 is bit fields with alpha. Palette, masks
// and pixels are left for the caller to fill in.
DibLayout Layout(std::uint32_t header, int w, int h, int bits, std::uint32_t compression = 0) {
    DibLayout s;
    s.headerSize = header;
    s.width = w;
    s.height = h;
    s.bits = bits;
    s.compression = compression;
    return s;
}

// Nine pixels need a second byte, of which only the top bit counts. In the lower row 0x7F clears
// the first pixel and sets the next seven, so the order of bits within a byte is checked as well.
BmpCase OneBit() {
    DibLayout s = Layout(40, 9, 2, 1);
    s.palette = Quads({kBlack, kWhite});
    s.pixels = StoreRows({{0x80, 0x80}, {0x7F, 0x00}}); // top row: first and ninth set
    return {"1 bit, 9 wide",
            MakeBmp(s),
            PixelFormat::pf1bit,
            9,
            2,
            2,
            {{0, 0, kWhite}, {1, 0, kBlack}, {8, 0, kWhite}, {0, 1, kBlack}, {7, 1, kWhite}}};
}

// Entry i is red 255 - i, green 0, blue 16 * i, so a wrong index or a swapped channel shows. The
// high half of a byte is the left pixel: 0x01 0xF0 gives entries 0, 1 and 15, the last being red
// 240 and blue 240. With three pixels the low half of the second byte is unused.
BmpCase CoreFourBit() {
    DibLayout s = Layout(12, 3, 2, 4);
    for (int i = 0; i < 16; ++i) { // 3-byte entries: blue, green, red
        s.palette.insert(s.palette.end(), {static_cast<std::uint8_t>(i * 16), 0,
                                           static_cast<std::uint8_t>(255 - i)});
    }
    s.pixels = StoreRows({{0x01, 0xF0}, {0x23, 0x40}});
    return {"core header, 4 bits",
            MakeBmp(s),
            PixelFormat::pf4bit,
            3,
            2,
            16,
            {{0, 0, RGBColor(255, 0, 0)},
             {1, 0, RGBColor(254, 0, 16)},
             {2, 0, RGBColor(240, 0, 240)},
             {2, 1, RGBColor(251, 0, 64)}}};
}

// The table must keep its 3 entries rather than grow to 256, and an index beyond it must neither
// fail nor read outside the table.
BmpCase ShortPalette() {
    DibLayout s = Layout(40, 3, 1, 8);
    s.colorsUsed = 3;
    s.palette = Quads({kRed, kGreen, kBlue});
    s.pixels = StoreRows({{2, 0, 200}}); // 200 lies past the table: read as black
    return {"8 bits, 3 colours used",
            MakeBmp(s),
            PixelFormat::pf8bit,
            3,
            1,
            3,
            {{0, 0, kBlue}, {1, 0, kRed}, {2, 0, kBlack}}};
}

// The height of -2 says that the top row is stored first, so the same row order goes to StoreRows
// with its flag set. The decoded height must come out as 2. Pixel bytes run blue, green, red,
// hence 0, 0, 255 for red.
BmpCase TopDown24() {
    DibLayout s = Layout(40, 2, -2, 24);
    s.pixels = StoreRows({{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}}, true);
    return {"24 bits, top-down",
            MakeBmp(s),
            PixelFormat::pf24bit,
            2,
            2,
            0,
            {{0, 0, kRed}, {1, 0, kGreen}, {0, 1, kBlue}, {1, 1, kWhite}}};
}

// A 16-byte header ends right after the bit count. It has no compression or colour count field, so
// the reader has to go by defaults for those.
BmpCase Os2TwentyFour() {
    DibLayout s = Layout(16, 1, 1, 24);
    s.pixels = StoreRows({{0, 255, 0}});
    return {"OS/2 2.x short header", MakeBmp(s), PixelFormat::pf24bit, 1, 1, 0, {{0, 0, kGreen}}};
}

// With 16 bits and compression 0 no masks are stored and 5-5-5 is implied. The picture stays in
// its 16-bit form as pf15bit instead of being expanded.
BmpCase Rgb555() {
    DibLayout s = Layout(40, 2, 1, 16);
    s.pixels = StoreRows({{0x00, 0x7C, 0x1F, 0x00}}); // 0x7C00 red, 0x001F blue
    return {
        "16 bits, 5-5-5", MakeBmp(s), PixelFormat::pf15bit, 2, 1, 0, {{0, 0, kRed}, {1, 0, kBlue}}};
}

// The three masks follow the 40-byte header. They are the standard 5-6-5 set, which a bitmap can
// hold as stored, so the format is pf16bit.
BmpCase Rgb565() {
    DibLayout s = Layout(40, 2, 1, 16, 3);
    s.masks = {0xF800, 0x07E0, 0x001F};
    s.pixels = StoreRows({{0xE0, 0x07, 0x00, 0xF8}}); // green, red
    return {"16 bits, 5-6-5 bit fields",   MakeBmp(s), PixelFormat::pf16bit, 2, 1, 0,
            {{0, 0, kGreen}, {1, 0, kRed}}};
}

// An alpha mask takes the picture to pf32bit, even from 16-bit pixels. The words are 0x801F and
// 0x03E0: a set alpha bit becomes 255 and a clear one 0, and the transparent pixel still keeps its
// green.
BmpCase Argb1555() {
    DibLayout s = Layout(124, 2, 1, 16, 3);
    s.masks = {0x7C00, 0x03E0, 0x001F, 0x8000};
    s.pixels = StoreRows({{0x1F, 0x80, 0xE0, 0x03}}); // opaque blue, transparent green
    return {"16 bits, 1-5-5-5 with alpha",          MakeBmp(s), PixelFormat::pf32bit, 2, 1, 0,
            {{0, 0, kBlue, 255}, {1, 0, kGreen, 0}}};
}

// Without masks nothing says what the fourth byte means, so it is carried over untouched.
// FieldsWithoutAlpha is the counterpart, where masks are given and the byte is dropped.
BmpCase ThirtyTwoAsStored() {
    DibLayout s = Layout(40, 1, 1, 32);
    s.pixels = {10, 20, 30, 0x7F};
    return {"32 bits, fourth byte kept",         MakeBmp(s), PixelFormat::pf32bit, 1, 1, 0,
            {{0, 0, RGBColor(30, 20, 10), 0x7F}}};
}

// The pixel is the word 0x281E140A, which the masks split into alpha 40, red 30, green 20 and blue
// 10. This matches the byte order of a pf32bit row.
BmpCase V4Bgra() {
    DibLayout s = Layout(108, 1, 1, 32, 3);
    s.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    s.pixels = {10, 20, 30, 40};
    return {"V4, 32-bit BGRA fields",          MakeBmp(s), PixelFormat::pf32bit, 1, 1, 0,
            {{0, 0, RGBColor(30, 20, 10), 40}}};
}

// The masks leave the top byte unclaimed, so 0x55 must come out as 0 and not pass for alpha. The
// picture is pf32bit all the same, unlike the 10-bit fields below, which become pf24bit.
BmpCase FieldsWithoutAlpha() {
    DibLayout s = Layout(40, 1, 1, 32, 3);
    s.masks = {0xFF0000, 0xFF00, 0xFF};
    s.pixels = {10, 20, 30, 0x55}; // padding, not alpha
    return {"32-bit fields, no alpha",        MakeBmp(s), PixelFormat::pf32bit, 1, 1, 0,
            {{0, 0, RGBColor(30, 20, 10), 0}}};
}

// These masks do not match the byte order of a pf32bit row, so the channels must be moved to their
// places; copying the bytes straight over would give a wrong colour and alpha.
BmpCase RgbaFields() {
    DibLayout s = Layout(124, 1, 1, 32, 3);
    s.masks = {0xFF000000, 0xFF0000, 0xFF00, 0xFF};
    s.pixels = {40, 30, 20, 10}; // little-endian 0x0A141E28: R=10 G=20 B=30 A=40
    return {"V5, RGBA order",
            MakeBmp(s),
            PixelFormat::pf32bit,
            1,
            1,
            0,
            {{0, 0, RGBColor(10, 20, 30), 40}}};
}

// Fields wider than a byte give their top 8 bits: 1023 >> 2 is 255 and 512 >> 2 is 128. There is
// no alpha mask, and the expanded picture is pf24bit.
BmpCase TenBitFields() {
    DibLayout s = Layout(52, 1, 1, 32, 3);
    s.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
    const std::uint32_t v = (1023U << 20) | (512U << 10) | 0U;
    s.pixels = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    return {"V2, 10-bit fields",
            MakeBmp(s),
            PixelFormat::pf24bit,
            1,
            1,
            0,
            {{0, 0, RGBColor(255, 128, 0)}}};
}

// The bytes lie in the order red, green, blue, alpha, so red and blue must change places on the
// way to a pf32bit row while alpha stays where it is.
BmpCase AlphaBitFields() {
    DibLayout s = Layout(56, 1, 1, 32, 6);
    s.masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000}; // R, G, B, A from the low byte up
    s.pixels = {10, 20, 30, 40};
    return {"V3, alpha bit fields",
            MakeBmp(s),
            PixelFormat::pf32bit,
            1,
            1,
            0,
            {{0, 0, RGBColor(10, 20, 30), 40}}};
}

// Rows run from the bottom up, so y = 2 comes first. After the literal the position is x = 3, y =
// 1, and the delta moves it to x = 4, y = 0. Pixels passed over, by the end of a line or by the
// delta, must read as entry 0, here black.
BmpCase Rle8() {
    DibLayout s = Layout(40, 5, 3, 8, 1);
    s.palette = Quads({kBlack, kRed, kGreen, kBlue});
    s.pixels = {
        3, 1,             // bottom row: three red
        0, 0,             // end of line
        0, 3, 2, 3, 1, 0, // literal green, blue, red, padded to a word
        0, 2, 1, 1,       // delta: right 1, up 1, to x = 4 of the top row
        1, 2,             // one green
        0, 1,             // end of bitmap
    };
    return {"RLE8 with delta",
            MakeBmp(s),
            PixelFormat::pf8bit,
            5,
            3,
            4,
            {{0, 2, kRed},
             {2, 2, kRed},
             {3, 2, kBlack},
             {0, 1, kGreen},
             {1, 1, kBlue},
             {2, 1, kRed},
             {3, 1, kBlack},
             {3, 0, kBlack},
             {4, 0, kGreen}}};
}

// A run repeats its two halves in turn, so 3 pixels of 0x12 are entries 1, 2, 1. The literal's 3
// pixels fill one and a half bytes, which round up to 2; that is already a whole word, so no
// padding byte follows.
BmpCase Rle4() {
    DibLayout s = Layout(40, 6, 1, 4, 2);
    s.palette = Quads({kBlack, kRed, kGreen, kBlue});
    s.pixels = {3, 0x12,             // run of three alternating red, green
                0, 3,    0x31, 0x20, // literal blue, red, green
                0, 1};
    return {
        "RLE4 run and literal",
        MakeBmp(s),
        PixelFormat::pf4bit,
        6,
        1,
        4,
        {{0, 0, kRed}, {1, 0, kGreen}, {2, 0, kRed}, {3, 0, kBlue}, {4, 0, kRed}, {5, 0, kGreen}}};
}

// A colour count of 0 at 8 bits stands for 256 entries, yet the pixels begin after just two. The
// reader must stop at the pixel offset, or it would take pixel bytes for colours.
BmpCase PaletteCutByOffset() {
    DibLayout s = Layout(40, 2, 1, 8);
    s.palette = Quads({kRed, kGreen}); // no colour count, but only 2 entries stored
    s.pixels = StoreRows({{1, 0}});
    return {"colour table cut short by the pixel offset",
            MakeBmp(s),
            PixelFormat::pf8bit,
            2,
            1,
            2,
            {{0, 0, kGreen}, {1, 0, kRed}}};
}

BmpCase UnpaddedLastRow() {
    DibLayout s = Layout(40, 1, 2, 24);
    s.pixels = {255, 0, 0, 0, 0, 0, 255, 0}; // bottom row padded, top row not
    // A row of one 24-bit pixel is 3 bytes and 1 of padding. Dropping the eighth byte leaves the
    // top row's pixel whole, so the file must still be accepted.
    s.pixels.resize(7);
    return {"last row without padding",   MakeBmp(s), PixelFormat::pf24bit, 1, 2, 0,
            {{0, 1, kBlue}, {0, 0, kRed}}};
}

class BmpDecode : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpDecode, KeepsDepthPaletteAndPixels) {
    const BmpCase& c = GetParam();
    TBitmap bmp;
    DecodeBmp(c.file.data(), c.file.size(), bmp);
    EXPECT_EQ(bmp.GetPixelFormat(), c.format);
    EXPECT_EQ(bmp.Width(), c.width);
    EXPECT_EQ(bmp.Height(), c.height);
    EXPECT_EQ(bmp.Palette().size(), c.paletteSize);
    for (const PixelCheck& p : c.pixels) {
        EXPECT_EQ(bmp.GetPixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
        if (p.fourth >= 0) {
            // A pf32bit row has 4 bytes a pixel and the fourth is the last of them, for x = 1 byte
            // 7. GetPixel's colour is compared apart from it.
            EXPECT_EQ(bmp.ScanLine(p.y)[4 * p.x + 3], p.fourth) << "at " << p.x << "," << p.y;
        }
    }
}

// Read for an operation, every file gives what reading it and then converting it to 32 bits
// would: 24-bit pictures come widened, all others as they are.
TEST_P(BmpDecode, ReadForAnOperationGivesWhatTheConversionMakes) {
    const BmpCase& c = GetParam();
    TBitmap expected;
    DecodeBmp(c.file.data(), c.file.size(), expected);
    // The choice rests on the format the plain read gave. Palette, 16-bit and 32-bit pictures must
    // therefore come out the same with the flag as without it.
    const bool widens = expected.GetPixelFormat() == PixelFormat::pf24bit;
    TBitmap widened;
    DecodeBmp(c.file.data(), c.file.size(), widened, true);
    if (widens) {
        expected.SetPixelFormat(PixelFormat::pf32bit);
    }
    EXPECT_TRUE(SamePixels(widened, expected));
}

// A new case function runs only once it is listed here; both tests above then take it up.
INSTANTIATE_TEST_SUITE_P(Variants, BmpDecode,
                         ::testing::Values(OneBit(), CoreFourBit(), ShortPalette(), TopDown24(),
                                           Os2TwentyFour(), Rgb555(), Rgb565(), Argb1555(),
                                           ThirtyTwoAsStored(), V4Bgra(), FieldsWithoutAlpha(),
                                           RgbaFields(), TenBitFields(), AlphaBitFields(), Rle8(),
                                           Rle4(), PaletteCutByOffset(), UnpaddedLastRow()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "1 bit, 9 wide" becomes "1_bit__9_wide". The cast is
                             // needed because std::isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// Red in the top `width` bits, blue in the bits below: each width from 1 to 32 at the top
// of the word, and from 1 to 31 at its bottom. Pixels: full red, red's top bit alone,
// full blue, nothing. Wide fields once overflowed (full red of 27 bits read as 31).
TEST(BmpDecode, BitFieldsOfEveryWidthScaleToFullRange) {
    for (int width = 1; width <= 32; ++width) {
        SCOPED_TRACE(width);
        // Red and blue together cover the word: a width of 27 gives red 0xFFFFFFE0 and blue 0x1F.
        // At 32 the blue mask is empty, and the green mask is 0 throughout, so a field without
        // bits must read as 0.
        const std::uint32_t red = width == 32 ? 0xFFFFFFFFU : ~0U << (32 - width);
        const std::uint32_t blue = ~red;
        const std::uint32_t top = 1U << 31;
        DibLayout s = Layout(40, 4, 1, 32, 3);
        s.masks = {red, 0, blue};
        for (const std::uint32_t v : {red, top, blue, 0U}) {
            s.pixels.insert(s.pixels.end(),
                            {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16),
                             static_cast<std::uint8_t>(v >> 24)});
        }
        const std::vector<std::uint8_t> file = MakeBmp(s);
        TBitmap bmp;
        DecodeBmp(file.data(), file.size(), bmp);
        EXPECT_EQ(bmp.GetPixel(0, 0), kRed);
        // The top bit alone is 2^(width - 1) out of a greatest value of 2^width - 1. Width 1 gives
        // 255, width 2 gives 170, width 5 gives 132, and wide fields settle at 128. Doubles hold
        // these powers exactly, with no overflow at 32.
        const double half = std::ldexp(1.0, width - 1) / (std::ldexp(1.0, width) - 1);
        EXPECT_EQ(bmp.GetPixel(1, 0), RGBColor(static_cast<int>(std::lround(255 * half)), 0, 0));
        // At width 32 the third pixel's word is 0, as blue has no bits left, so black is expected.
        EXPECT_EQ(bmp.GetPixel(2, 0), width == 32 ? kBlack : kBlue);
        EXPECT_EQ(bmp.GetPixel(3, 0), kBlack);
    }
}

// The same field values give the same colour whatever layout holds them: the two standard
// 16-bit layouts, kept as they are stored, and every other layout, expanded on reading.
// A field narrower than 8 bits has its bits repeated from the top (5 bits abcde give
// abcdeabc), a wider one gives its top 8 bits.
TEST(BmpDecode, OneRuleMakesEveryBitFieldLayoutEightBitsWide) {
    struct Case {
        const char* what;
        int bits;
        std::vector<std::uint32_t> masks; // R, G, B, A
        std::uint32_t r, g, b;            // the field values
        TColor colour;
    };
    // In bits, 3 is 00011 and gives 00011000 = 24, 7 gives 00111001 = 57 and 24 gives 11000110 =
    // 198. Six-bit 14 is 001110 and gives 00111000 = 56. Rounded scaling would make 25 of the 3,
    // so these values tell the two rules apart.
    const TColor c555 = RGBColor(24, 57, 198); // 3, 7, 24 of 31
    const TColor c565 = RGBColor(24, 56, 198); // 3 of 31, 14 of 63, 24 of 31
    const Case cases[] = {
        {"5-5-5, standard", 16, {0x7C00, 0x03E0, 0x001F}, 3, 7, 24, c555},
        {"5-5-5, a bit higher", 16, {0xF800, 0x07C0, 0x003E}, 3, 7, 24, c555},
        {"5-5-5, blue on top", 16, {0x001F, 0x03E0, 0x7C00}, 3, 7, 24, c555},
        {"5-5-5 with 1-bit alpha", 16, {0x7C00, 0x03E0, 0x001F, 0x8000}, 3, 7, 24, c555},
        {"5-5-5 in 32 bits", 32, {0x7C000000, 0x03E00000, 0x001F0000}, 3, 7, 24, c555},
        {"5-6-5, standard", 16, {0xF800, 0x07E0, 0x001F}, 3, 14, 24, c565},
        {"5-6-5, blue on top", 16, {0x001F, 0x07E0, 0xF800}, 3, 14, 24, c565},
        {"5-6-5 in 32 bits", 32, {0x0001F000, 0x00000FC0, 0x0000001F}, 3, 14, 24, c565},
        {"1 bit each", 16, {0x4, 0x2, 0x1}, 1, 0, 1, RGBColor(255, 0, 255)},
        {"2 bits each", 16, {0x30, 0x0C, 0x03}, 1, 2, 3, RGBColor(85, 170, 255)},
        {"3 bits each", 16, {0x1C0, 0x038, 0x007}, 5, 2, 7, RGBColor(182, 73, 255)},
        {"4 bits each", 16, {0x0F00, 0x00F0, 0x000F}, 3, 9, 15, RGBColor(51, 153, 255)},
        {"10 bits each",
         32,
         {0x3FF00000, 0x000FFC00, 0x000003FF},
         0x2A7,
         0x3FF,
         0x003,
         RGBColor(0xA9, 255, 0)},
        {"16-bit red",
         32,
         {0xFFFF0000, 0x0000FF00, 0x000000FF},
         0x01FF,
         0x12,
         0x34,
         RGBColor(1, 0x12, 0x34)},
    };
    for (const Case& c : cases) {
        // A fourth mask needs the 56-byte header, which has room for alpha; three masks go with
        // the 40-byte one.
        DibLayout s = Layout(c.masks.size() > 3 ? 56 : 40, 1, 1, c.bits, 3);
        s.masks = c.masks;
        // The count of trailing zeros in a mask is the place of its lowest bit, so each value
        // moves to its own field. Standard 5-5-5 gives 3 << 10 | 7 << 5 | 24 = 0x0CF8, stored as
        // F8 0C. The masks must not be 0 here, and an alpha bit stays clear.
        const std::uint32_t word = c.r << std::countr_zero(c.masks[0]) |
                                   c.g << std::countr_zero(c.masks[1]) |
                                   c.b << std::countr_zero(c.masks[2]);
        for (int i = 0; i < c.bits / 8; ++i) {
            s.pixels.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
        }
        const std::vector<std::uint8_t> file = MakeBmp(s);
        // Widening must not bring in a second rounding rule: the colour has to be the same with
        // the flag and without it.
        for (const bool widen : {false, true}) {
            TBitmap bmp;
            DecodeBmp(file.data(), file.size(), bmp, widen);
            EXPECT_EQ(bmp.GetPixel(0, 0), c.colour) << c.what << (widen ? ", widened" : "");
        }
    }
}

// --- Writer ------------------------------------------------------------------------------

TBitmap Sample(PixelFormat pf) {
    TBitmap bmp;
    if (HasPalette(pf)) {
        bmp.Palette() = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
    }
    bmp.Allocate(5, 3, pf);
    const TColor colours[] = {kRed, kGreen, kBlue};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            bmp.SetPixel(x, y,
                         pf == PixelFormat::pf1bit ? colours[(x + y) % 2] : colours[(x + y) % 3]);
            if (pf == PixelFormat::pf32bit) {
                // The values run from 0 to 42 and no two pixels share one, so a fourth byte that
                // is lost or moved is noticed.
                bmp.ScanLine(y)[4 * x + 3] = static_cast<std::uint8_t>(10 * x + y);
            }
        }
    }
    return bmp;
}

TEST(BmpEncode, WritesEveryDepthAsHeldAndReadsBackTheSame) {
    for (PixelFormat pf :
         {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit, PixelFormat::pf15bit,
          PixelFormat::pf16bit, PixelFormat::pf24bit, PixelFormat::pf32bit}) {
        SCOPED_TRACE(BitsPerPixel(pf));
        const TBitmap bmp = Sample(pf);
        const std::vector<std::uint8_t> file = EncodeBmp(bmp);
        // The file header takes 14 bytes. From `info` on, the height is at 8, the bit count at 14,
        // the compression at 16 and the colour count at 32; what follows the 40-byte header starts
        // at 40.
        const std::uint8_t* info = file.data() + 14;
        ASSERT_EQ(file[0], 'B');
        EXPECT_EQ(ReadU32(file.data() + 2), file.size());
        EXPECT_EQ(ReadU32(info), 40u);
        EXPECT_EQ(ReadS32(info + 8), 3); // bottom-up
        EXPECT_EQ(ReadU16(info + 14), BitsPerPixel(pf));
        const std::uint32_t compression = ReadU32(info + 16);
        // Only 5-6-5 needs bit fields, as plain 16-bit pixels are taken to be 5-5-5.
        EXPECT_EQ(compression, pf == PixelFormat::pf16bit ? 3u : 0u);
        // The table is cut to what the depth can index: 2 entries at 1 bit, though Sample sets 3,
        // and 3 at 4 and 8 bits.
        const std::size_t colours =
            HasPalette(pf) ? std::min<std::size_t>(3, 1u << BitsPerPixel(pf)) : 0;
        EXPECT_EQ(ReadU32(info + 32), colours);
        // For 5-6-5 three 4-byte masks stand where a colour table would, so its pixels begin at 54
        // + 12 = 66.
        const std::size_t tableBytes = pf == PixelFormat::pf16bit ? 12 : 4 * colours;
        EXPECT_EQ(ReadU32(file.data() + 10), 54 + tableBytes);
        if (pf == PixelFormat::pf16bit) {
            EXPECT_EQ(ReadU32(info + 40), 0xF800u);
            EXPECT_EQ(ReadU32(info + 44), 0x07E0u);
            EXPECT_EQ(ReadU32(info + 48), 0x001Fu);
        }
        // The bottom row is stored first.
        const std::uint8_t* firstStored = file.data() + 54 + tableBytes;
        // Bytes that hold pixels, rounded up: 1 at 1 bit, 3 at 4 bits, 15 at 24 bits. The row
        // padding behind them is left out of the comparison.
        const std::size_t used = (5 * BitsPerPixel(pf) + 7) / 8;
        EXPECT_EQ(std::vector<std::uint8_t>(firstStored, firstStored + used),
                  std::vector<std::uint8_t>(bmp.ScanLine(2), bmp.ScanLine(2) + used));

        TBitmap back;
        DecodeBmp(file.data(), file.size(), back);
        EXPECT_EQ(back.GetPixelFormat(), pf);
        EXPECT_EQ(back.Palette().size(), colours);
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(std::vector<std::uint8_t>(back.ScanLine(y), back.ScanLine(y) + used),
                      std::vector<std::uint8_t>(bmp.ScanLine(y), bmp.ScanLine(y) + used));
        }
    }
}

// Every small size both ways up, the widened rows against the plain conversion: the fast
// path reads four bytes per pixel and must neither overrun a row nor lose its last pixel.
TEST(BmpDecode, ReadForAnOperationSweepsSmallSizes) {
    for (int height : {1, 2, 3}) {
        // Widths 4 and 8 fill their rows without padding. Four bytes read at the last pixel of the
        // last stored row would then run one byte past the pixel data.
        for (int width = 1; width <= 9; ++width) {
            for (bool topDown : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << width << "x" << height << (topDown ? " top-down" : ""));
                std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(height));
                int v = 7;
                for (auto& row : rows) {
                    for (int i = 0; i < 3 * width; ++i) {
                        // A step of 37 goes through 256 byte values before one repeats, and the
                        // largest picture has 81 bytes. No two bytes in a picture are equal, so a
                        // misplaced one cannot go unnoticed.
                        row.push_back(static_cast<std::uint8_t>(v += 37));
                    }
                }
                DibLayout s = Layout(40, width, topDown ? -height : height, 24);
                s.pixels = StoreRows(rows, topDown);
                const std::vector<std::uint8_t> file = MakeBmp(s);
                TBitmap expected, widened;
                DecodeBmp(file.data(), file.size(), expected);
                expected.SetPixelFormat(PixelFormat::pf32bit);
                DecodeBmp(file.data(), file.size(), widened, true);
                EXPECT_TRUE(SamePixels(widened, expected));
            }
        }
    }
}

TEST(BmpEncode, RefusesAnEmptyPicture) {
    TBitmap empty;
    EXPECT_THROW(EncodeBmp(empty), EInvalidGraphic);
}

// Decoding must not touch the target until it has succeeded. The file has the size and depth of
// the picture, so the blue pixel is the telling check: the one stored row is the bottom one, and
// decoding in place would turn that pixel into red 6, green 5, blue 4.
TEST(BmpDecode, FailureLeavesThePictureAsItWas) {
    TBitmap bmp;
    bmp.Allocate(2, 2, PixelFormat::pf24bit);
    bmp.SetPixel(1, 1, kBlue);
    DibLayout s = Layout(40, 2, 2, 24);
    s.pixels = StoreRows({{1, 2, 3, 4, 5, 6}});
    const std::vector<std::uint8_t> file = MakeBmp(s); // one row of two
    EXPECT_THROW(DecodeBmp(file.data(), file.size(), bmp), EInvalidGraphic);
    EXPECT_EQ(bmp.Width(), 2);
    EXPECT_EQ(bmp.GetPixel(1, 1), kBlue);
}

} // namespace
