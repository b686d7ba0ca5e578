// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/png_image.h"

#include <gtest/gtest.h>

#include <png.h>

#include "codecs/png_codec.h"
#include "core/errors.h"
#include "support/files.h"
#include "support/jpeg_png_fixtures.h"
#include "support/peak_memory.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

using namespace tonvik;
using tonvik::testing::MakePng;
using tonvik::testing::PngLayout;
using tonvik::testing::PngRgb;
using tonvik::testing::ReadPng;
namespace tt = tonvik::testing;

namespace {

// What a decoded pixel must be: its colour and, for pf32bit, the fourth byte.
struct Expected {
    TColor colour;
    // A value of -1 means there is no fourth byte to compare; the tests look at it from 0 upwards.
    int alpha = -1;
};

// The layout says what MakePng writes, and the other fields say what decoding it must give.
// layout.pixel and expected describe the same picture twice, as raw samples and as final colours,
// so a change to one formula needs the same change in the other. The name becomes the test name
// and must be unique, with letters, digits and underscores only.
struct PngCase {
    std::string name;
    PngLayout layout;
    PixelFormat format;
    std::size_t paletteSize;
    std::function<Expected(int x, int y)> expected;
};

// The caller still has to set the pixel function, and the palette where there is one. The default
// 7 x 5 is chosen well for edge cases: at 1, 2 and 4 bits a row of 7 pixels takes 7, 14 or 28 bits
// and ends inside a byte, and all seven passes of an interlaced file hold at least one pixel, as
// the second starts at column 4 and the third at row 4.
PngLayout Layout(int type, int depth, int w = 7, int h = 5, bool interlaced = false) {
    PngLayout s;
    s.colourType = type;
    s.bitDepth = depth;
    s.width = w;
    s.height = h;
    s.interlaced = interlaced;
    return s;
}

// The casts let the products wrap at 256: entry 16 has red 272 - 256 = 16. Green falls by 9 an
// entry, from 255 to 84 over the 20 entries used at most here, so no two entries are equal and a
// wrong index shows as a wrong colour.
std::vector<PngRgb> Ramp(int n) {
    std::vector<PngRgb> p;
    p.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        p.push_back({static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(255 - i * 9),
                     static_cast<std::uint8_t>(i * 5)});
    }
    return p;
}

// The bitmap must keep as many palette entries as the file has, not fill up to what the depth
// allows. Depths 1, 2 and 4 use the full 2, 4 and 16 entries, while depth 8 stops at 20 of 256.
// PNG's 2 bits have no bitmap format of their own here, so the caller passes the format to expect.
PngCase PaletteCase(int depth, PixelFormat pf, bool interlaced = false) {
    PngCase c;
    const int n = 1 << depth;
    c.name = "palette_" + std::to_string(depth) + (interlaced ? "_interlaced" : "");
    c.layout = Layout(PNG_COLOR_TYPE_PALETTE, depth, 7, 5, interlaced);
    c.layout.palette = Ramp(std::min(n, 20));
    const int count = static_cast<int>(c.layout.palette.size());
    // The remainder keeps indexes inside the palette: with 16 entries, pixel (6, 4) gives 18 % 16
    // = 2.
    c.layout.pixel = [count](int x, int y, std::uint16_t* s) { s[0] = (x + 3 * y) % count; };
    c.format = pf;
    c.paletteSize = c.layout.palette.size();
    // The lambda below keeps its own copy of the palette, because c is local and is copied on into
    // the list of cases; a reference to it would dangle by the time a test runs.
    const auto pal = c.layout.palette;
    c.expected = [pal, count](int x, int y) {
        const PngRgb e = pal[(x + 3 * y) % count];
        return Expected{RGBColor(e.r, e.g, e.b)};
    };
    return c;
}

// Grey of up to 8 bits is expected as pf8bit with 256 palette entries, whatever the depth in the
// file.
PngCase GreyCase(int depth, bool interlaced = false) {
    PngCase c;
    c.name = "grey_" + std::to_string(depth) + (interlaced ? "_interlaced" : "");
    c.layout = Layout(PNG_COLOR_TYPE_GRAY, depth, 7, 5, interlaced);
    const int max = (1 << depth) - 1;
    c.layout.pixel = [max](int x, int y, std::uint16_t* s) { s[0] = (x * 5 + y) % (max + 1); };
    c.format = PixelFormat::pf8bit;
    c.paletteSize = 256;
    c.expected = [max](int x, int y) {
        // Spreads the samples over 0 to 255. max is 1, 3, 15 or 255, all divisors of 255, so
        // nothing is rounded: at 2 bits, sample 2 gives 2 * 255 / 3 = 170.
        const int v = ((x * 5 + y) % (max + 1)) * 255 / max;
        return Expected{RGBColor(v, v, v)};
    };
    return c;
}

// Builds the full list for both parameterised tests. The simple palette and grey cases come from
// the helpers; the blocks after them cover 16-bit samples, transparency and colour, each with
// formulas that stay within the sample range over 7 x 5 pixels.
std::vector<PngCase> Cases() {
    std::vector<PngCase> cases = {
        PaletteCase(1, PixelFormat::pf1bit),
        PaletteCase(2, PixelFormat::pf4bit),
        PaletteCase(2, PixelFormat::pf4bit, true),
        PaletteCase(4, PixelFormat::pf4bit),
        PaletteCase(8, PixelFormat::pf8bit),
        GreyCase(1),
        GreyCase(2),
        GreyCase(4),
        GreyCase(8, true),
    };
    {
        PngCase c;
        c.name = "palette_8_with_trns_keeps_colours";
        c = PaletteCase(8, PixelFormat::pf8bit);
        // The assignment above replaced the whole case, name included. Without this line it would
        // be a second palette_8, and GoogleTest refuses duplicate names.
        c.name = "palette_8_with_trns_keeps_colours";
        // Gives alpha to the first two entries. The expected format and colours stay those of a
        // plain palette file, and no fourth byte is compared, as pf8bit has none.
        c.layout.paletteAlpha = {0, 128};
        cases.push_back(c);
    }
    {
        PngCase c;
        c.name = "grey_16";
        c.layout = Layout(PNG_COLOR_TYPE_GRAY, 16);
        c.layout.pixel = [](int x, int y, std::uint16_t* s) {
            s[0] = (x * 9000 + y * 300) & 0xFFFF;
        };
        c.format = PixelFormat::pf8bit;
        c.paletteSize = 256;
        c.expected = [](int x, int y) {
            // Adding 32767, half the divisor, rounds to the nearest value. Pixel (0, 4) has sample
            // 1200: (306000 + 32767) / 65535 = 5, where plain division or taking the high byte
            // would give 4.
            const int v = (((x * 9000 + y * 300) & 0xFFFF) * 255 + 32767) / 65535;
            return Expected{RGBColor(v, v, v)};
        };
        cases.push_back(c);
    }
    {
        PngCase c;
        c.name = "grey_8_trns_becomes_alpha";
        c.layout = Layout(PNG_COLOR_TYPE_GRAY, 8);
        c.layout.trnsGrey = 40;
        c.layout.pixel = [](int x, int y, std::uint16_t* s) { s[0] = (x + y) * 20; };
        c.format = PixelFormat::pf32bit;
        c.paletteSize = 0;
        c.expected = [](int x, int y) {
            const int v = (x + y) * 20;
            // Pixels whose sample equals the transparent grey, 40, get alpha 0 and keep their
            // colour. These are the ones with x + y = 2, such as (1, 1).
            return Expected{RGBColor(v, v, v), v == 40 ? 0 : 255};
        };
        cases.push_back(c);
    }
    {
        PngCase c;
        c.name = "grey_alpha_8";
        c.layout = Layout(PNG_COLOR_TYPE_GRAY_ALPHA, 8);
        c.layout.pixel = [](int x, int y, std::uint16_t* s) {
            s[0] = x * 30;
            s[1] = y * 60;
        };
        c.format = PixelFormat::pf32bit;
        c.paletteSize = 0;
        c.expected = [](int x, int y) {
            return Expected{RGBColor(x * 30, x * 30, x * 30), y * 60};
        };
        cases.push_back(c);
    }
    {
        PngCase c;
        c.name = "grey_alpha_16_interlaced";
        c.layout = Layout(PNG_COLOR_TYPE_GRAY_ALPHA, 16, 7, 5, true);
        c.layout.pixel = [](int x, int y, std::uint16_t* s) {
            // Multiplying by 257 repeats the byte in both halves of the sample, so 180 (0xB4)
            // becomes 0xB4B4. Going back to 8 bits then gives the same byte with rounding or
            // without, and the expected values can be those of the 8-bit case.
            s[0] = static_cast<std::uint16_t>(x * 30 * 257);
            s[1] = static_cast<std::uint16_t>(y * 60 * 257);
        };
        c.format = PixelFormat::pf32bit;
        c.paletteSize = 0;
        c.expected = [](int x, int y) {
            return Expected{RGBColor(x * 30, x * 30, x * 30), y * 60};
        };
        cases.push_back(c);
    }
    // The raw samples shared by the colour cases below; rgbColour is the same formula as a colour
    // and has to change with it. The channels differ from one another, so swapped red and blue
    // would be noticed.
    auto rgb = [](int x, int y, std::uint16_t* s) {
        s[0] = x * 36;
        s[1] = y * 60;
        s[2] = (x * y * 7) % 256;
    };
    auto rgbColour = [](int x, int y) { return RGBColor(x * 36, y * 60, (x * y * 7) % 256); };
    {
        PngCase c{"rgb_8", Layout(PNG_COLOR_TYPE_RGB, 8), PixelFormat::pf24bit, 0, {}};
        c.layout.pixel = rgb;
        c.expected = [rgbColour](int x, int y) { return Expected{rgbColour(x, y)}; };
        cases.push_back(c);
    }
    {
        PngCase c{"rgb_16_interlaced",
                  Layout(PNG_COLOR_TYPE_RGB, 16, 7, 5, true),
                  PixelFormat::pf24bit,
                  0,
                  {}};
        c.layout.pixel = [rgb](int x, int y, std::uint16_t* s) {
            rgb(x, y, s);
            for (int i = 0; i < 3; ++i) {
                s[i] = static_cast<std::uint16_t>(s[i] * 257);
            }
        };
        c.expected = [rgbColour](int x, int y) { return Expected{rgbColour(x, y)}; };
        cases.push_back(c);
    }
    {
        PngCase c{
            "rgb_8_trns_becomes_alpha", Layout(PNG_COLOR_TYPE_RGB, 8), PixelFormat::pf32bit, 0, {}};
        c.layout.pixel = rgb;
        c.layout.trnsRgb = std::array<std::uint16_t, 3>{36, 60, 7}; // pixel (1, 1)
        c.expected = [rgbColour](int x, int y) {
            // Red alone fixes x and green alone fixes y, so no other pixel shares the colour of
            // (1, 1) and just that one may become transparent.
            return Expected{rgbColour(x, y), x == 1 && y == 1 ? 0 : 255};
        };
        cases.push_back(c);
    }
    for (int depth : {8, 16}) {
        PngCase c{"rgba_" + std::to_string(depth),
                  Layout(PNG_COLOR_TYPE_RGB_ALPHA, depth),
                  PixelFormat::pf32bit,
                  0,
                  {}};
        c.layout.pixel = [rgb, depth](int x, int y, std::uint16_t* s) {
            rgb(x, y, s);
            s[3] = (x + y) * 25;
            // The depth is part of the loop condition, so at 8 bits the loop does not run at all.
            // At 16 bits alpha is widened along with the three colours.
            for (int i = 0; depth == 16 && i < 4; ++i) {
                s[i] = static_cast<std::uint16_t>(s[i] * 257);
            }
        };
        c.expected = [rgbColour](int x, int y) { return Expected{rgbColour(x, y), (x + y) * 25}; };
        cases.push_back(c);
    }
    return cases;
}

class PngDecode : public ::testing::TestWithParam<PngCase> {};

// Decodes each case from memory and compares format, size, palette size and then pixel by pixel
// with the case's own formula.
TEST_P(PngDecode, GivesTheNaturalDepthAndEveryPixel) {
    const PngCase& c = GetParam();
    const std::vector<std::uint8_t> file = MakePng(c.layout);
    TPngImage png;
    // Starts from the opposite of what the file says, so the check after decoding passes only if
    // Decode really set the flag.
    png.Interlaced = !c.layout.interlaced;
    TBitmap bmp;
    png.Decode(file.data(), file.size(), bmp);
    EXPECT_EQ(png.Interlaced, c.layout.interlaced);
    // These are ASSERTs because the loop below relies on them: with a narrower format or another
    // size, indexing the scan line by 4 * x + 3 could read outside the row.
    ASSERT_EQ(bmp.GetPixelFormat(), c.format);
    ASSERT_EQ(bmp.Width(), c.layout.width);
    ASSERT_EQ(bmp.Height(), c.layout.height);
    EXPECT_EQ(bmp.Palette().size(), c.paletteSize);
    for (int y = 0; y < bmp.Height(); ++y) {
        for (int x = 0; x < bmp.Width(); ++x) {
            const Expected e = c.expected(x, y);
            ASSERT_EQ(bmp.GetPixel(x, y), e.colour) << "at " << x << "," << y;
            if (e.alpha >= 0) {
                ASSERT_EQ(bmp.ScanLine(y)[4 * x + 3], e.alpha) << "at " << x << "," << y;
            }
        }
    }
}

// Read for an operation, every kind gives at 32 bits what reading it and converting it
// would: the fourth byte the alpha where there is one, else 0; no palette left.
TEST_P(PngDecode, ReadForAnOperationGivesWhatTheConversionMakes) {
    const PngCase& c = GetParam();
    const std::vector<std::uint8_t> file = MakePng(c.layout);
    TPngImage png;
    TBitmap expected, widened;
    png.Decode(file.data(), file.size(), expected);
    expected.SetPixelFormat(PixelFormat::pf32bit);
    // The last argument asks for the 32-bit form directly. The same png object has just read the
    // file in its natural format, so the checks below also show that nothing of the palette's
    // alpha is carried over from that first read.
    png.Decode(file.data(), file.size(), widened, nullptr, true);
    EXPECT_EQ(png.Interlaced, c.layout.interlaced);
    EXPECT_TRUE(png.PaletteAlpha.empty());
    EXPECT_TRUE(widened.Palette().empty());
    EXPECT_TRUE(tonvik::testing::SamePixels(widened, expected));
}

// The names go to GoogleTest unchanged, so Cases must supply valid ones.
INSTANTIATE_TEST_SUITE_P(Variants, PngDecode, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// A file is read a window at a time: chunks and rows that straddle the windows of a file
// of a few megabytes come out as they do from memory, widened or not.
TEST(PngDecode, AFileReadInWindowsGivesWhatItsBytesGive) {
    // Noise hardly compresses, which keeps the file large enough to need several windows. The
    // ASSERT on the size guards this, since with a small file the test would pass without testing
    // anything.
    const TBitmap noise = tonvik::testing::RandomPicture(1100, 900, 3);
    const std::vector<std::uint8_t> file = EncodePng(noise, false);
    ASSERT_GT(file.size(), std::size_t{2} << 20);
    tonvik::testing::TempDir dir;
    tonvik::testing::WriteText(dir.File("noise.png"), std::string(file.begin(), file.end()));
    for (bool widen : {false, true}) {
        TPngImage png;
        TBitmap fromMemory, fromFile;
        png.Decode(file.data(), file.size(), fromMemory, nullptr, widen);
        png.LoadFromFile(dir.File("noise.png"), fromFile, nullptr, widen);
        EXPECT_TRUE(tonvik::testing::SamePixels(fromFile, fromMemory)) << widen;
    }
}

TEST(PngDecode, AFailedReadKeepsThePictureAndTheInterlaceFlag) {
    std::vector<std::uint8_t> file = MakePng(PaletteCase(8, PixelFormat::pf8bit).layout);
    // Half the file still has its signature and header, so the reader gets well into the file
    // before it fails.
    file.resize(file.size() / 2);
    TPngImage png;
    png.Interlaced = true;
    TBitmap bmp;
    bmp.Allocate(3, 3, PixelFormat::pf24bit);
    try {
        png.Decode(file.data(), file.size(), bmp);
        FAIL() << "a cut file was read";
    } catch (const EInvalidGraphic& e) {
        EXPECT_NE(std::string(e.what()).find("PNG file is damaged"), std::string::npos) << e.what();
    }
    // The file is not interlaced and is 7 pixels wide, so a flag still true and a width still 3
    // show that the failed read stored neither.
    EXPECT_TRUE(png.Interlaced);
    EXPECT_EQ(bmp.Width(), 3);
}

// A chunk whose header claims far more than the file holds is refused at the header,
// before room for what it claims is made: a few bytes must not cost 1.9 GB.
TEST(PngDecode, AChunkClaimingMoreThanTheFileHoldsCostsNothing) {
    PngLayout layout;
    layout.width = 9;
    layout.height = 7;
    layout.pixel = [](int x, int y, std::uint16_t* s) { s[0] = s[1] = s[2] = x * y; };
    const std::vector<std::uint8_t> plain = MakePng(layout);
    // A chunk header followed by four bytes of data. The length is big-endian, 0x72790015 or
    // 1920532501 bytes, which is still within the 31 bits PNG allows. The type in bytes 4 to 7 is
    // replaced for each round of the loop.
    const std::uint8_t claim[] = {0x72, 0x79, 0x00, 0x15, 'z', 'T', 'X', 't', 'C', 'o', 0, 0};
    for (const char* type : {"zTXt", "iCCP", "eXIf", "tEXt", "PLTE", "abCd"}) {
        std::vector<std::uint8_t> file = plain;
        std::vector<std::uint8_t> chunk(std::begin(claim), std::end(claim));
        std::copy(type, type + 4, chunk.begin() + 4);
        // IHDR ends at byte 33: 8 bytes of signature, then 4 of length, 4 of type, 13 of data and
        // 4 of CRC.
        file.insert(file.begin() + 33, chunk.begin(), chunk.end()); // after IHDR
        // Read again for each type, so growth is put down to the type that caused it.
        const std::int64_t before = tt::PeakMemoryKb();
        // Reads both with and without a place for metadata, since a reader may treat chunks it
        // must keep differently from those it can skip.
        for (bool metadata : {false, true}) {
            ImageMetadata m;
            TBitmap bmp;
            try {
                DecodePng(file.data(), file.size(), PngTarget::Natural, bmp, nullptr,
                          metadata ? &m : nullptr);
                ADD_FAILURE() << type << ": was read";
            } catch (const EInvalidGraphic& e) {
                EXPECT_NE(std::string(e.what()).find("the file ends too early"), std::string::npos)
                    << type << ": " << e.what();
            }
        }
        // The limit is 256 MB in KB: ample for ordinary allocations, yet far below the claimed
        // size.
        EXPECT_LT(tt::PeakMemoryKb() - before, 256 * 1024) << type << ": peak grew (KB)";
    }
}

TEST(PngDecode, IndexesPastAShortPaletteReadAsBlack) {
    PngLayout s = Layout(PNG_COLOR_TYPE_PALETTE, 8, 3, 1);
    s.palette = {{255, 255, 255}, {10, 20, 30}};
    // The three pixels hold indexes 0, 1 and 200, the last far beyond the two palette entries.
    s.pixel = [](int x, int, std::uint16_t* v) { v[0] = x == 2 ? 200 : x; };
    const std::vector<std::uint8_t> file = MakePng(s);
    TBitmap bmp;
    TPngImage().Decode(file.data(), file.size(), bmp);
    ASSERT_EQ(bmp.Palette().size(), 2u);
    EXPECT_EQ(bmp.GetPixel(1, 0), RGBColor(10, 20, 30));
    EXPECT_EQ(bmp.GetPixel(2, 0), RGBColor(0, 0, 0));
    // The missing entry must read as black along all three routes: from the palette bitmap, after
    // converting that to 32 bits, and when the file is read at 32 bits directly.
    bmp.SetPixelFormat(PixelFormat::pf32bit);
    EXPECT_EQ(bmp.GetPixel(2, 0), RGBColor(0, 0, 0));
    TBitmap widened;
    TPngImage().Decode(file.data(), file.size(), widened, nullptr, true);
    EXPECT_TRUE(tonvik::testing::SamePixels(widened, bmp));
}

// --- Writer ------------------------------------------------------------------------------

// Palette indexes as held, for pf1bit, pf4bit and pf8bit.
void SetIndex(TBitmap& bmp, int x, int y, unsigned index) {
    const int bits = BitsPerPixel(bmp.GetPixelFormat());
    std::uint8_t& byte = bmp.ScanLine(y)[x * bits / 8];
    // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 lies in byte 12 / 8
    // = 1 with shift 8 - 4 - 4 = 0, the low half; at 1 bit it lies in byte 0 with shift 4.
    const int shift = 8 - bits - (x * bits) % 8;
    const unsigned mask = ((1U << bits) - 1) << shift;
    // Clears the old bits first and leaves the neighbours alone. The index must fit the depth, as
    // a larger one would spill into the pixels to the left.
    byte = static_cast<std::uint8_t>((byte & ~mask) | (index << shift));
}

// A picture of 5 x 4, whose rows end inside a byte at 1 and 4 bits. Callers fill in the pixels;
// the palette stays empty for the colour formats.
TBitmap Picture(PixelFormat pf, std::vector<RGBQuad> palette = {}) {
    TBitmap bmp;
    bmp.Palette() = std::move(palette);
    bmp.Allocate(5, 4, pf);
    return bmp;
}

// Runs from 1 to 8 over the 5 x 4 picture. At (0, 0) blue and green are both 0, so red is all that
// keeps the formula off black.
int Red(int x, int y) {
    return x + y + 1;
} // never 0, so black is placed by hand

// Writes a 32-bit picture, checks the file with a separate reader, then decodes it again to see
// which pixels come back transparent.
TEST(PngEncode, ColourPicturesBecomeRgbWithBlackTransparentAndNoAlpha) {
    TBitmap bmp = Picture(PixelFormat::pf32bit);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            std::uint8_t* p = bmp.ScanLine(y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(x * 50); // blue
            p[1] = static_cast<std::uint8_t>(y * 80);
            p[2] = static_cast<std::uint8_t>(Red(x, y));
            p[3] = 77; // never written
        }
    }
    bmp.SetPixel(0, 0, RGBColor(0, 0, 0));
    // One step away from black, at the far corner: it must stay opaque, which shows that
    // transparency needs an exact match.
    bmp.SetPixel(4, 3, RGBColor(0, 0, 1));
    TPngImage png;
    const std::vector<std::uint8_t> file = png.Encode(bmp);
    const auto read = ReadPng(file);
    EXPECT_EQ(read.colourType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(read.bitDepth, 8);
    EXPECT_FALSE(read.interlaced);
    ASSERT_TRUE(read.trnsRgb.has_value());
    EXPECT_EQ(*read.trnsRgb, (std::array<std::uint16_t, 3>{0, 0, 0}));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const TColor c = bmp.GetPixel(x, y);
            EXPECT_EQ(read.Sample(x, y, 0), GetRValue(c));
            EXPECT_EQ(read.Sample(x, y, 1), GetGValue(c));
            EXPECT_EQ(read.Sample(x, y, 2), GetBValue(c));
        }
    }
    const auto stream = tonvik::testing::ReadPngStream(file);
    EXPECT_EQ(stream.zlibLevel, 3); // levels 7 to 9
    // Expects the Sub filter on all four rows, one entry for each.
    EXPECT_EQ(stream.rowFilters, std::vector<int>(4, PNG_FILTER_VALUE_SUB));

    // Read back, only the black pixel is transparent.
    TBitmap back;
    png.Decode(file.data(), file.size(), back);
    ASSERT_EQ(back.GetPixelFormat(), PixelFormat::pf32bit);
    EXPECT_EQ(back.ScanLine(0)[3], 0);
    EXPECT_EQ(back.ScanLine(3)[4 * 4 + 3], 255);
    EXPECT_EQ(back.ScanLine(2)[4 * 2 + 3], 255);
}

// Sets the flag by hand in place of reading a file, and checks that it decides the interlacing
// while the pixels stay the same either way.
TEST(PngEncode, InterlacesExactlyWhenTheLastFileReadWas) {
    for (PixelFormat pf : {PixelFormat::pf24bit, PixelFormat::pf15bit, PixelFormat::pf16bit}) {
        TBitmap bmp = Picture(pf);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                // The 15-bit and 16-bit formats cannot hold all these colours exactly, so the
                // comparison below takes what GetPixel returns from the bitmap and not this
                // formula.
                bmp.SetPixel(x, y, RGBColor(x * 60, y * 80, 248));
            }
        }
        for (bool interlaced : {true, false}) {
            TPngImage png;
            png.Interlaced = interlaced;
            const auto read = ReadPng(png.Encode(bmp));
            EXPECT_EQ(read.colourType, PNG_COLOR_TYPE_RGB);
            EXPECT_EQ(read.interlaced, interlaced);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 5; ++x) {
                    const TColor c = bmp.GetPixel(x, y);
                    ASSERT_EQ(read.Sample(x, y, 0), GetRValue(c));
                    ASSERT_EQ(read.Sample(x, y, 1), GetGValue(c));
                    ASSERT_EQ(read.Sample(x, y, 2), GetBValue(c));
                }
            }
        }
    }
}

TEST(PngEncode, PaletteBitmapsKeepTheirDepthAndMakeTheFirstBlackEntryTransparent) {
    // Entries are in blue, green, red order, so the first is pure red and the second has red 1,
    // almost black. True black stands at 2 and again at 4, to show that the first one is chosen.
    const std::vector<RGBQuad> withBlack = {
        {0, 0, 255, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}};
    struct Case {
        PixelFormat pf;
        int depth;
    };
    for (Case c : {Case{PixelFormat::pf1bit, 1}, Case{PixelFormat::pf4bit, 4},
                   Case{PixelFormat::pf8bit, 8}}) {
        SCOPED_TRACE(c.depth);
        // Cuts the palette to what the depth can index: 2 entries at 1 bit, all 5 at 4 and 8 bits.
        // The two left at 1 bit include no black.
        const std::size_t entries = std::min<std::size_t>(withBlack.size(), 1u << c.depth);
        TBitmap bmp = Picture(c.pf, {withBlack.begin(), withBlack.begin() + entries});
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                SetIndex(bmp, x, y, static_cast<unsigned>((x + y) % entries));
            }
        }
        for (bool interlaced : {false, true}) {
            TPngImage png;
            png.Interlaced = interlaced;
            const auto read = ReadPng(png.Encode(bmp));
            EXPECT_EQ(read.colourType, PNG_COLOR_TYPE_PALETTE);
            EXPECT_EQ(read.bitDepth, c.depth);
            EXPECT_EQ(read.interlaced, interlaced);
            ASSERT_EQ(read.palette.size(), entries);
            EXPECT_EQ(read.palette[1], (PngRgb{1, 0, 0}));
            if (c.depth == 1) {
                EXPECT_TRUE(read.paletteAlpha.empty()); // no black among two entries
            } else {
                // The list stops at the transparent entry. PNG treats entries beyond its end as
                // opaque, so the second black, at index 4, stays visible.
                EXPECT_EQ(read.paletteAlpha, (std::vector<std::uint8_t>{255, 255, 0}));
            }
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 5; ++x) {
                    // Indexes are written as held (the two blacks stay apart).
                    ASSERT_EQ(read.Sample(x, y, 0), static_cast<int>((x + y) % entries));
                }
            }
        }
    }
}

// The bitmap has one palette entry but uses index 6. The written palette must reach the highest
// index in use, 7 entries in all, because a PNG index beyond its palette is invalid.
TEST(PngEncode, IndexesPastAShortPaletteGetBlackEntries) {
    TBitmap bmp = Picture(PixelFormat::pf8bit, {{255, 255, 255, 0}});
    for (int y = 0; y < 4; ++y) {
        std::fill(bmp.ScanLine(y), bmp.ScanLine(y) + 5, 0);
    }
    bmp.ScanLine(3)[4] = 6;
    const auto read = ReadPng(TPngImage().Encode(bmp));
    ASSERT_EQ(read.palette.size(), 7u);
    EXPECT_EQ(read.palette[6], (PngRgb{0, 0, 0}));
    EXPECT_EQ(read.paletteAlpha, (std::vector<std::uint8_t>{255, 0})); // entry 1 is black
    EXPECT_EQ(read.Sample(4, 3, 0), 6);
}

// A bitmap that was never allocated has no pixels, and PNG has no form for a picture of zero width
// or height, so the writer must throw instead of returning bytes.
TEST(PngEncode, RefusesAnEmptyPicture) {
    TBitmap empty;
    EXPECT_THROW(TPngImage().Encode(empty), EInvalidGraphic);
}

} // namespace
