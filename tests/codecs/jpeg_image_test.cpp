// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/jpeg_image.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <jpeglib.h>

#include "core/errors.h"
#include "support/jpeg_png_fixtures.h"
#include "support/pictures.h"

using namespace tonvik;
using tonvik::testing::JpegColour;
using tonvik::testing::JpegLayout;
using tonvik::testing::MakeJpeg;
using tonvik::testing::ReadJpeg;

namespace {

// Largest difference allowed per channel, up or down, because JPEG does not give back the exact
// values.
constexpr int kTolerance = 6;

// Flat 16 x 16 blocks, so chroma subsampling and the DCT keep the colours close.
struct Block {
    int r, g, b;
};
const Block kBlocks[4] = {{220, 30, 40}, {20, 200, 60}, {40, 50, 210}, {128, 128, 128}};
// Within 32 x 32 the four blocks fill the quarters in order: (24, 8) gives 1, (8, 24) gives 2 and
// (24, 24) gives 3. Farther out the index wraps round, so no coordinate from 0 up leaves the
// table.
const Block& BlockAt(int x, int y) {
    return kBlocks[(x / 16 + 2 * (y / 16)) % 4];
}

// The position serves the failure message alone; the caller has already read the pixel.
void ExpectNear(TColor c, int r, int g, int b, int x, int y) {
    EXPECT_NEAR(GetRValue(c), r, kTolerance) << "at " << x << "," << y;
    EXPECT_NEAR(GetGValue(c), g, kTolerance) << "at " << x << "," << y;
    EXPECT_NEAR(GetBValue(c), b, kTolerance) << "at " << x << "," << y;
}

// Block centres, away from the edges where ringing lives.
const int kProbes[][2] = {{8, 8}, {24, 8}, {8, 24}, {24, 24}};

// A 32 x 32 picture showing each of the four blocks once. The callback writes three samples per
// pixel for Rgb and four for any other colour kind, so a caller that wants grey must replace it,
// as the grey case further down does.
JpegLayout ColourLayout(JpegColour colour, bool progressive) {
    JpegLayout s;
    s.width = 32;
    s.height = 32;
    s.colour = colour;
    s.progressive = progressive;
    // The colour is captured by value because the callback outlives this call inside the returned
    // layout.
    s.pixel = [colour](int x, int y, std::uint8_t* p) {
        const Block& b = BlockAt(x, y);
        if (colour == JpegColour::Rgb) {
            p[0] = static_cast<std::uint8_t>(b.r);
            p[1] = static_cast<std::uint8_t>(b.g);
            p[2] = static_cast<std::uint8_t>(b.b);
            return;
        }
        // Adobe's inverted CMYK with no black ink: the stored C is the red that is left.
        p[0] = static_cast<std::uint8_t>(b.r);
        p[1] = static_cast<std::uint8_t>(b.g);
        p[2] = static_cast<std::uint8_t>(b.b);
        p[3] = 255;
    };
    return s;
}

// One kind of file to decode, with the progression flag that Decode is expected to report for it.
struct ColourCase {
    const char* name;
    JpegColour colour;
    bool progressive;
};

class JpegColourDecode : public ::testing::TestWithParam<ColourCase> {};

TEST_P(JpegColourDecode, GivesTwentyFourBitsAndRemembersProgression) {
    const ColourCase& c = GetParam();
    const std::vector<std::uint8_t> file = MakeJpeg(ColourLayout(c.colour, c.progressive));
    TJpegImage jpeg;
    // Starts out as the opposite of the file's kind, so the check after decoding passes only if
    // Decode sets the flag in both directions.
    jpeg.ProgressiveEncoding = !c.progressive;
    TBitmap bmp;
    jpeg.Decode(file.data(), file.size(), bmp);
    EXPECT_EQ(jpeg.ProgressiveEncoding, c.progressive);
    // These checks are fatal because the probes below reach to (24, 24).
    ASSERT_EQ(bmp.GetPixelFormat(), PixelFormat::pf24bit);
    ASSERT_EQ(bmp.Width(), 32);
    ASSERT_EQ(bmp.Height(), 32);
    for (const auto& p : kProbes) {
        const Block& b = BlockAt(p[0], p[1]);
        ExpectNear(bmp.GetPixel(p[0], p[1]), b.r, b.g, b.b, p[0], p[1]);
    }
}

// The two four-component files come once as CMYK and once as YCCK, and have to end up as the same
// red, green and blue as the others. The names become part of the test names.
INSTANTIATE_TEST_SUITE_P(Variants, JpegColourDecode,
                         ::testing::Values(ColourCase{"baseline", JpegColour::Rgb, false},
                                           ColourCase{"progressive", JpegColour::Rgb, true},
                                           ColourCase{"cmyk_adobe", JpegColour::Cmyk, false},
                                           ColourCase{"ycck_progressive", JpegColour::Ycck, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegDecode, GreyBecomesEightBitsWithAGreyPalette) {
    for (bool progressive : {false, true}) {
        JpegLayout s;
        s.width = 24;
        s.height = 9;
        s.colour = JpegColour::Grey;
        s.progressive = progressive;
        // Three bands, each as wide as one 8-pixel DCT block, so no block holds an edge and the
        // values stay close. The ninth row starts a second row of blocks.
        s.pixel = [](int x, int, std::uint8_t* p) { p[0] = x < 8 ? 30 : x < 16 ? 128 : 230; };
        const std::vector<std::uint8_t> file = MakeJpeg(s);
        TJpegImage jpeg;
        TBitmap bmp;
        jpeg.Decode(file.data(), file.size(), bmp);
        EXPECT_EQ(jpeg.ProgressiveEncoding, progressive);
        ASSERT_EQ(bmp.GetPixelFormat(), PixelFormat::pf8bit);
        ASSERT_EQ(bmp.Palette().size(), 256u);
        // Entry 200 being grey 200 is what lets the scan line checks below treat a pixel's index
        // as its brightness.
        EXPECT_EQ(bmp.Palette()[200], (RGBQuad{200, 200, 200, 0}));
        EXPECT_EQ(bmp.Width(), 24);
        EXPECT_EQ(bmp.Height(), 9);
        // Columns 4, 12 and 20 are the middles of the three bands.
        EXPECT_NEAR(bmp.ScanLine(4)[4], 30, 3);
        EXPECT_NEAR(bmp.ScanLine(4)[12], 128, 3);
        EXPECT_NEAR(bmp.ScanLine(4)[20], 230, 3);
        // Written back, a grey picture is still a colour JPEG.
        EXPECT_EQ(ReadJpeg(jpeg.Encode(bmp)).components, 3);
    }
}

// Repeatable noise: the position is multiplied into a 32-bit number that wraps round, and its
// three upper bytes become the samples. Neighbouring pixels differ strongly, so mistakes in
// upsampling or at block edges show up. Both callers stay at 64 pixels a side or less, where the
// signed sum is far from overflowing.
JpegLayout Noise(int w, int h, bool progressive) {
    JpegLayout s;
    s.width = w;
    s.height = h;
    s.progressive = progressive;
    s.pixel = [](int x, int y, std::uint8_t* p) {
        const unsigned v = static_cast<unsigned>(x * 7919 + y * 104729) * 2654435761U;
        p[0] = static_cast<std::uint8_t>(v >> 24);
        p[1] = static_cast<std::uint8_t>(v >> 16);
        p[2] = static_cast<std::uint8_t>(v >> 8);
    };
    return s;
}

// Read for an operation, a colour file gives at 32 bits what reading it and converting it
// would; CMYK and grey files come as they always do. Sizes around the 8 and 16 pixel
// blocks, baseline and progressive.
TEST(JpegDecode, ReadForAnOperationGivesWhatTheConversionMakes) {
    struct Case {
        JpegLayout layout;
        // The format expected from the widened read: 32 bits for the colour files, the usual
        // format for the others.
        PixelFormat widened;
    };
    std::vector<Case> cases;
    // 1 x 1 and 7 x 5 do not fill one block, 17 x 9 goes one pixel past 16 and 8, and 33 x 18
    // leaves partial blocks after several whole ones.
    for (const auto& [w, h] : {std::pair{1, 1}, {7, 5}, {17, 9}, {33, 18}}) {
        for (bool progressive : {false, true}) {
            cases.push_back({Noise(w, h, progressive), PixelFormat::pf32bit});
        }
    }
    cases.push_back({ColourLayout(JpegColour::Cmyk, false), PixelFormat::pf24bit});
    // Borrows the 32 x 32 size, then changes both the colour kind and the callback, since grey
    // takes one sample per pixel. The product is cut to a byte: 31 * 31 = 961 becomes 193.
    JpegLayout grey = ColourLayout(JpegColour::Rgb, false);
    grey.colour = JpegColour::Grey;
    grey.pixel = [](int x, int y, std::uint8_t* p) { p[0] = static_cast<std::uint8_t>(x * y); };
    cases.push_back({grey, PixelFormat::pf8bit});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.layout.width << "x" << c.layout.height
                                          << (c.layout.progressive ? " progressive" : ""));
        const std::vector<std::uint8_t> file = MakeJpeg(c.layout);
        TJpegImage jpeg;
        TBitmap expected, widened;
        jpeg.Decode(file.data(), file.size(), expected);
        // The last argument asks for the widened read. The same object does both reads, so the
        // second must not depend on what the first left behind.
        jpeg.Decode(file.data(), file.size(), widened, nullptr, true);
        ASSERT_EQ(widened.GetPixelFormat(), c.widened);
        if (c.widened == PixelFormat::pf32bit) {
            // Only the colour files are converted for the comparison. CMYK and grey must already
            // match as they were read, in 24 and 8 bits.
            expected.SetPixelFormat(PixelFormat::pf32bit);
        }
        EXPECT_TRUE(tonvik::testing::SamePixels(widened, expected));
    }
}

TEST(JpegDecode, ACutFileIsAnErrorNotAHalfGreyPicture) {
    for (bool progressive : {false, true}) {
        std::vector<std::uint8_t> file = MakeJpeg(Noise(64, 64, progressive));
        file.resize(file.size() / 2);
        TJpegImage jpeg;
        // The flag and the small 8-bit bitmap are markers: a failed Decode must leave both as they
        // were, even if it had read the header before finding the damage.
        jpeg.ProgressiveEncoding = !progressive;
        TBitmap bmp;
        bmp.Allocate(2, 2, PixelFormat::pf8bit);
        try {
            jpeg.Decode(file.data(), file.size(), bmp);
            FAIL() << "a file cut in half was read";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(std::string(e.what()).find("JPEG file is damaged"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(jpeg.ProgressiveEncoding, !progressive);
        EXPECT_EQ(bmp.Width(), 2);
        EXPECT_EQ(bmp.GetPixelFormat(), PixelFormat::pf8bit);
    }
}

// --- Writer ------------------------------------------------------------------------------

TBitmap Blocks(PixelFormat pf) {
    TBitmap bmp;
    if (pf == PixelFormat::pf8bit) {
        for (const Block& b : kBlocks) {
            bmp.Palette().push_back({static_cast<std::uint8_t>(b.b), static_cast<std::uint8_t>(b.g),
                                     static_cast<std::uint8_t>(b.r), 0});
        }
    }
    bmp.Allocate(32, 32, pf);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Block& b = BlockAt(x, y);
            bmp.SetPixel(x, y, RGBColor(b.r, b.g, b.b));
        }
    }
    return bmp;
}

TEST(JpegEncode, WritesColourAtQualityNinetyBaselineOrProgressive) {
    for (PixelFormat pf :
         {PixelFormat::pf32bit, PixelFormat::pf24bit, PixelFormat::pf8bit, PixelFormat::pf16bit}) {
        for (bool progressive : {false, true}) {
            SCOPED_TRACE(std::to_string(BitsPerPixel(pf)) + (progressive ? " progressive" : ""));
            TJpegImage jpeg;
            jpeg.ProgressiveEncoding = progressive;
            // A full round trip: the written file is read back by the test support code rather
            // than by the decoder under test, so an error shared by both directions cannot cancel
            // out.
            const auto read = ReadJpeg(jpeg.Encode(Blocks(pf)));
            EXPECT_EQ(read.width, 32);
            EXPECT_EQ(read.height, 32);
            EXPECT_EQ(read.components, 3);
            EXPECT_EQ(read.colourSpace, JCS_YCbCr);
            EXPECT_EQ(read.progressive, progressive);
            EXPECT_EQ(read.maxSampFactor, 2); // the standard 4:2:0
            // Quality 90 scales the standard table to 200 - 2 * 90 = 20 percent, rounded: (16 * 20
            // + 50) / 100 gives 3, and (11 * 20 + 50) / 100 gives 2.
            EXPECT_EQ(read.lumaQuant[0], 3);  // 16 scaled for quality 90
            EXPECT_EQ(read.lumaQuant[1], 2);  // 11 scaled
            for (const auto& p : kProbes) {
                const Block& b = BlockAt(p[0], p[1]);
                // Rows are packed without padding, three bytes a pixel: the probe (24, 8) starts
                // at 3 * (8 * 32 + 24) = 840.
                const std::uint8_t* px = &read.rgb[3 * (p[1] * 32 + p[0])];
                // Sixteen bits cannot hold eight per channel, so the colours are already rounded
                // before JPEG adds its own loss. That case may be off by 10 instead of 6.
                const int slack = pf == PixelFormat::pf16bit ? kTolerance + 4 : kTolerance;
                EXPECT_NEAR(px[0], b.r, slack);
                EXPECT_NEAR(px[1], b.g, slack);
                EXPECT_NEAR(px[2], b.b, slack);
            }
        }
    }
}

TEST(JpegEncode, IgnoresTheFourthByte) {
    TBitmap a = Blocks(PixelFormat::pf32bit);
    TBitmap b = Blocks(PixelFormat::pf32bit);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Gives the second picture a varying fourth byte while its colours stay the same. The
            // files are then compared byte for byte, so the slightest influence of that byte on
            // the output would show.
            b.ScanLine(y)[4 * x + 3] = static_cast<std::uint8_t>(x * y);
        }
    }
    const TJpegImage jpeg;
    EXPECT_EQ(jpeg.Encode(a), jpeg.Encode(b));
}

TEST(JpegEncode, RefusesAnEmptyPicture) {
    TBitmap empty;
    // The bitmap was never allocated, so there is no size to write; the encoder has to throw
    // rather than return an empty file.
    EXPECT_THROW(TJpegImage().Encode(empty), EInvalidGraphic);
}

} // namespace
