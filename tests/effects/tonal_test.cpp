// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/tonal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "effects/tonal_kernels.h"
#include "effects/tonal_linear.h"
#include "effects/tonal_tables.h"
#include "kernel_levels.h"
#include "reference_tonal.h"
#include "support/pictures.h"

using namespace tonvik;
using namespace tonvik::effects;
using tonvik::testing::AtEveryLevel;
using tonvik::testing::FirstDifference;
using tonvik::testing::RandomPicture;
using tonvik::testing::SamePixels;
using tonvik::testing::Snap;
using tonvik::testing::Snapshot;

namespace {

// Checks the tonal effects against worked numbers, against the slow formulas in tonvik::reference,
// and, one layer down, checks the vector kernels against the baseline loops. Both parameterised
// suites run once per instruction-set level, with AtEveryLevel setting the cap before each test.
// Comparisons with the reference go through ExpectLikeReference, which also settles what a failure
// must look like: an exception and an unchanged picture. The plain tests at the end look at the
// tables and their straight-line forms, which need no level.
class TonalEffects : public AtEveryLevel {};
TONVIK_AT_EVERY_LEVEL(TonalEffects);

// This suite fetches the kernels of its level directly instead of going through the effects and
// their cap. It still depends on the skip in SetUp, because running a kernel the processor lacks
// would stop the whole program with an illegal instruction.
class TonalKernelLevels : public AtEveryLevel {};
TONVIK_AT_EVERY_LEVEL(TonalKernelLevels);

using Op = std::function<void(TBitmap&)>;

// Written red first, as people read colours, while the bytes of a pixel are stored blue first; Row
// and ExpectRow do the swap.
struct Rgb {
    int r, g, b;
};

// One pixel per entry, with a fourth byte of its own.
TBitmap Row(const std::vector<Rgb>& pixels) {
    TBitmap bmp;
    bmp.Allocate(static_cast<int>(pixels.size()), 1, PixelFormat::pf32bit);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        std::uint8_t* p = bmp.ScanLine(0) + 4 * i;
        p[0] = static_cast<std::uint8_t>(pixels[i].b);
        p[1] = static_cast<std::uint8_t>(pixels[i].g);
        p[2] = static_cast<std::uint8_t>(pixels[i].r);
        // The value differs from pixel to pixel (0x40, 0x43, 0x46 and so on), so a fourth byte
        // that is cleared or taken from a neighbour shows up. It fits a byte for up to 64 pixels;
        // a longer row would wrap here but not in ExpectRow.
        p[3] = static_cast<std::uint8_t>(0x40 + 3 * i);
    }
    return bmp;
}

// Meant for pictures made by Row, since the expected fourth bytes come from the same formula. A
// wrong format ends this function at once, as the steps of four bytes below would read the wrong
// places, but the calling test goes on.
void ExpectRow(const TBitmap& bmp, const std::vector<Rgb>& want, const std::string& what) {
    ASSERT_EQ(bmp.GetPixelFormat(), PixelFormat::pf32bit) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const std::uint8_t* p = bmp.ScanLine(0) + 4 * i;
        EXPECT_EQ(p[2], want[i].r) << what << ", pixel " << i << " red";
        EXPECT_EQ(p[1], want[i].g) << what << ", pixel " << i << " green";
        EXPECT_EQ(p[0], want[i].b) << what << ", pixel " << i << " blue";
        EXPECT_EQ(p[3], 0x40 + 3 * i) << what << ", pixel " << i << " fourth byte";
    }
}

// Every channel of the pixel holds `in` and must become `out`.
struct ChannelCase {
    std::string what;
    Op op;
    std::vector<std::pair<int, int>> values;
};

// The amount is captured by value, so the returned operation can be stored in a case list and run
// later.
Op Brightness(int a) {
    return [a](TBitmap& b) { AdjustBrightness(b, a); };
}
Op Contrast(int a) {
    return [a](TBitmap& b) { AdjustContrast(b, a); };
}
Op Saturation(int a) {
    return [a](TBitmap& b) { AdjustSaturation(b, a); };
}

// Brightness adds amount x 2.55 and drops the fraction: 3 adds 7.65, so 100 becomes 107, and -3
// gives 92.35, so 92. Amount 100 turns 0 into 254 and not 255, because 2.55 held as a double is
// slightly too small and the product stays just under 255.
TEST_P(TonalEffects, ChannelExamples) {
    // For contrast 20 the cut-off c is 25.45 and the slope is 255 / 204.1, about 1.249: 50 gives
    // 24.55 x 1.249 = 30.67, so 30, while 230 lies above 255 - c = 229.55 and becomes 255. At 101,
    // c is 128.52 and the two cut-offs overlap; the lower one is tested first, so 128 becomes 0
    // and 129 becomes 255. From 201 on, c exceeds 255 and everything is 0.
    const std::vector<ChannelCase> cases = {
        {"brightness 20", Brightness(20), {{0, 51}, {200, 251}, {255, 255}}},
        {"brightness 10", Brightness(10), {{0, 25}, {100, 125}}},
        {"brightness -10", Brightness(-10), {{100, 74}, {255, 229}, {0, 0}}},
        {"brightness 3", Brightness(3), {{0, 7}, {100, 107}}},
        {"brightness -3", Brightness(-3), {{100, 92}, {255, 247}}},
        {"brightness 100", Brightness(100), {{0, 254}, {1, 255}, {255, 255}}},
        {"brightness 101", Brightness(101), {{0, 255}, {37, 255}, {255, 255}}},
        {"brightness -100", Brightness(-100), {{255, 0}, {128, 0}, {0, 0}}},
        {"contrast 20",
         Contrast(20),
         {{0, 0},
          {25, 0},
          {26, 0},
          {50, 30},
          {100, 93},
          {127, 126},
          {128, 128},
          {200, 218},
          {229, 254},
          {230, 255},
          {255, 255}}},
        {"contrast -20",
         Contrast(-20),
         {{0, 25}, {1, 26}, {127, 127}, {128, 127}, {200, 185}, {255, 229}}},
        {"contrast 1",
         Contrast(1),
         {{0, 0},
          {1, 0},
          {25, 23},
          {127, 126},
          {128, 128},
          {200, 200},
          {230, 231},
          {254, 255},
          {255, 255}}},
        {"contrast 100", Contrast(100), {{0, 0}, {127, 0}, {128, 255}, {255, 255}}},
        {"contrast 101", Contrast(101), {{0, 0}, {128, 0}, {129, 255}, {255, 255}}},
        {"contrast 201", Contrast(201), {{0, 0}, {128, 0}, {255, 0}}},
        {"contrast -100", Contrast(-100), {{0, 127}, {100, 127}, {255, 127}}},
        {"contrast -200", Contrast(-200), {{0, 254}, {128, 127}, {255, 0}}},
        {"contrast 0", Contrast(0), {{0, 0}, {77, 77}, {255, 255}}},
        {"negative", [](TBitmap& b) { NegateImage(b); }, {{0, 255}, {255, 0}, {100, 155}}},
    };
    for (const ChannelCase& c : cases) {
        std::vector<Rgb> in, want;
        for (auto [from, to] : c.values) {
            in.push_back({from, from, from});
            want.push_back({to, to, to});
        }
        // All values of a case share one row, so neighbouring pixels with different results are
        // handled in the same call.
        TBitmap bmp = Row(in);
        c.op(bmp);
        ExpectRow(bmp, want, c.what);
    }
}

// For effects where a channel's result depends on the other channels, or where each channel has
// its own amount; one value per pixel would not show that.
struct PixelCase {
    std::string what;
    Op op;
    Rgb in, out;
};

// The grey value is the truncated mean: (200 + 100 + 50) / 3 is 116. Saturation 20 multiplies each
// distance from it by 1.2, so red is 84 x 1.2 + 116 = 216.8, giving 216, and blue is -66 x 1.2 +
// 116 = 36.8, giving 36.
TEST_P(TonalEffects, PixelExamples) {
    const Op grey = [](TBitmap& b) { MakeGreyScale(b); };
    const std::vector<PixelCase> cases = {
        {"saturation 20", Saturation(20), {200, 100, 50}, {216, 96, 36}},
        {"saturation -50", Saturation(-50), {200, 100, 50}, {158, 108, 83}},
        {"saturation 100", Saturation(100), {200, 100, 50}, {255, 84, 0}},
        {"saturation -100", Saturation(-100), {200, 100, 50}, {116, 116, 116}},
        {"saturation 0", Saturation(0), {200, 100, 50}, {200, 100, 50}},
        {"saturation 50", Saturation(50), {10, 20, 30}, {5, 20, 35}},
        // 5 x 1.2 + 116 is 121.99999999999999978 in extended precision; any double
        // rounding on the way would give 122.
        {"saturation 20, sum just below a whole number",
         Saturation(20),
         {121, 116, 111},
         {121, 116, 110}},
        {"grey scale", grey, {200, 100, 50}, {116, 116, 116}},
        {"grey scale drops the remainder", grey, {255, 255, 254}, {254, 254, 254}},
        {"colour balance 20, 0, -10",
         [](TBitmap& b) { BalanceColours(b, 20, 0, -10); },
         {100, 100, 100},
         {151, 100, 74}},
        {"colour balance 20, 0, -10 at the limits",
         [](TBitmap& b) { BalanceColours(b, 20, 0, -10); },
         {250, 7, 20},
         {255, 7, 0}},
    };
    for (const PixelCase& c : cases) {
        TBitmap bmp = Row({c.in});
        c.op(bmp);
        ExpectRow(bmp, {c.out}, c.what);
    }
}

// 255 - (255 - v) is v for every byte, so no rounding or limiting can excuse a difference. The 185
// pixels are no multiple of 8 or 16, which leaves a remainder after whole vectors.
TEST_P(TonalEffects, NegativeTwiceGivesThePictureBack) {
    const TBitmap original = RandomPicture(37, 5, 7);
    TBitmap bmp;
    bmp.Assign(original);
    NegateImage(bmp);
    NegateImage(bmp);
    EXPECT_TRUE(SamePixels(bmp, original));
}

// The fast operation against the reference: the same bytes, or, where the reference meets a
// value that cannot become an integer, EInvalidOp with the picture untouched.
using FastOp = std::function<void(TBitmap&)>;
using ReferenceOp = std::function<bool(const TBitmap&, TBitmap&)>;

void ExpectLikeReference(const TBitmap& original, const FastOp& fast, const ReferenceOp& ref,
                         const std::string& what) {
    TBitmap want;
    // The reference decides which outcome is expected. It stops at the first channel without a
    // 32-bit result and leaves `want` half done, so `want` is read only when this is true.
    const bool defined = ref(original, want);
    TBitmap got;
    got.Assign(original);
    if (defined) {
        fast(got);
        const std::string diff = FirstDifference(got, want);
        EXPECT_TRUE(diff.empty()) << what << ": " << diff;
    } else {
        // The effect has to know that it will fail before it writes anything; finding out halfway
        // would leave earlier pixels changed, which the next check catches.
        EXPECT_THROW(fast(got), EInvalidOp) << what;
        EXPECT_TRUE(SamePixels(got, original)) << what << ": changed although it failed";
    }
}

struct Size {
    int w, h;
};

// All 25 sizes from 1 x 1 to 5 x 5. Each row is narrower than the eight pixels of a 256-bit
// register, so the handling of short runs carries most of the work.
std::vector<Size> SmallSizes() {
    std::vector<Size> sizes;
    for (int h = 1; h <= 5; ++h) {
        for (int w = 1; w <= 5; ++w) {
            sizes.push_back({w, h});
        }
    }
    return sizes;
}

// Widths 17 and 131 leave 1 and 3 pixels over after groups of 16, while 64 leaves none.
const std::vector<Size> kLargerSizes = {{17, 3}, {64, 9}, {131, 7}};

// The amounts that sit at the edges of the formulas, and of the 32-bit range.
const std::vector<int> kEdgeAmounts = {
    0,           1,           -1,      2,           -2,         3,         -3,         10,
    -10,         20,          -20,     50,          -50,        99,        -99,        100,
    -100,        101,         -101,    127,         -127,       200,       -200,       201,
    -201,        1000,        -1000,   842150450,   -842150451, 900000000, -900000000, 1686000000,
    -1686000000, INT_MAX - 1, INT_MAX, INT_MIN + 1, INT_MIN};

std::vector<int> RandomAmounts(std::uint32_t seed, int count) {
    std::mt19937 rng(seed);
    std::vector<int> amounts;
    for (int i = 0; i < count; ++i) {
        // Each magnitude equally likely: small amounts matter as much as huge ones.
        const int bits = static_cast<int>(rng() % 31) + 1;
        // With `bits` from 1 to 31 the mask runs from 1 to 2147483647, so the magnitude fits an
        // int and can be negated without overflow; 3 bits give 0 to 7. INT_MIN cannot come out of
        // this and is listed in kEdgeAmounts instead.
        const int magnitude = static_cast<int>(rng() & ((1u << bits) - 1u));
        amounts.push_back((rng() & 1) ? magnitude : -magnitude);
    }
    return amounts;
}

// Pairs an effect with its reference so that both get the same amount. `ref` returns false where
// the result does not exist, which is how ExpectLikeReference learns that `fast` must throw.
struct AmountOp {
    std::string name;
    std::function<void(TBitmap&, int)> fast;
    std::function<bool(const TBitmap&, TBitmap&, int)> ref;
};

const std::vector<AmountOp>& AmountOps() {
    static const std::vector<AmountOp> ops = {
        {"brightness", AdjustBrightness, reference::AdjustBrightness},
        {"contrast", AdjustContrast, reference::AdjustContrast},
        {"saturation", AdjustSaturation, reference::AdjustSaturation},
        // Three different amounts per call from the one amount (~a is -a - 1).
        {"colour balance", [](TBitmap& b, int a) { BalanceColours(b, a, a / 3 + 7, ~a); },
         [](const TBitmap& in, TBitmap& out, int a) {
             // These must stay the same three expressions, in the same red, green, blue order, as
             // in the fast call. ~a fits an int even for INT_MIN, where -a would overflow.
             return reference::BalanceColours(in, out, a, a / 3 + 7, ~a);
         }},
    };
    return ops;
}

// Runs every effect on every size, and those that take an amount at every amount. Seeds count up
// from 1 on each call, so a picture that fails at one level is the same at the others and in the
// next run.
void CompareOnPictures(const std::vector<Size>& sizes, const std::vector<int>& amounts) {
    std::uint32_t seed = 1;
    for (const Size& size : sizes) {
        const TBitmap original = RandomPicture(size.w, size.h, seed++);
        for (const AmountOp& op : AmountOps()) {
            for (int a : amounts) {
                ExpectLikeReference(
                    original, [&](TBitmap& b) { op.fast(b, a); },
                    [&](const TBitmap& in, TBitmap& out) { return op.ref(in, out, a); },
                    op.name + " " + std::to_string(a) + " on " + std::to_string(size.w) + " x " +
                        std::to_string(size.h));
            }
        }
        // Takes no amount, so once per size is enough. The wrapper returns true because 255 - v
        // always lies within a byte; the same holds for the mean of three bytes below.
        ExpectLikeReference(
            original, NegateImage,
            [](const TBitmap& in, TBitmap& out) {
                reference::NegateImage(in, out);
                return true;
            },
            "negative");
        ExpectLikeReference(
            original, MakeGreyScale,
            [](const TBitmap& in, TBitmap& out) {
                reference::MakeGreyScale(in, out);
                return true;
            },
            "grey scale");
    }
}

// The last three amounts take some formulas out of the 32-bit range: 900000000 x 2.55 is
// 2295000000, above 2147483647. Tiny pictures therefore go through the failing path as well.
TEST_P(TonalEffects, SmallPicturesMatchTheReference) {
    CompareOnPictures(SmallSizes(), {0, 1, -1, 20, -20, 100, -100, 101, -101, 200, -200, 900000000,
                                     INT_MAX, INT_MIN});
}

// Some edge amounts fail for part of the values only: -842150451 x 2.55 is -2147483650.05, so
// channels of 0 and 1 do not fit while those from 2 up do. Whether the effect must throw then
// depends on the picture. The fixed seed keeps the random amounts the same in each run.
TEST_P(TonalEffects, LargerPicturesMatchTheReferenceAtEdgeAndRandomAmounts) {
    std::vector<int> amounts = kEdgeAmounts;
    const std::vector<int> random = RandomAmounts(99, 40);
    amounts.insert(amounts.end(), random.begin(), random.end());
    CompareOnPictures(kLargerSizes, amounts);
}

// Every channel value at every amount from -300 to 300: all entries of every table.
TEST_P(TonalEffects, EveryValueAtEverySmallAmountMatchesTheReference) {
    // Each colour channel holds all 256 values once, in a different order: blue rises, green
    // falls, and red steps by 97, which is odd and so visits every value modulo 256. Mixing up two
    // channels would therefore show.
    TBitmap values;
    values.Allocate(256, 1, PixelFormat::pf32bit);
    for (int v = 0; v < 256; ++v) {
        std::uint8_t* p = values.ScanLine(0) + 4 * v;
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(255 - v);
        p[2] = static_cast<std::uint8_t>(v * 97);
        p[3] = static_cast<std::uint8_t>(v * 13);
    }
    // Saturation depends on a channel and on its pixel's grey value together, so it gets many
    // random colours instead of the ramps.
    const TBitmap colours = RandomPicture(509, 3, 5);
    for (int a = -300; a <= 300; ++a) {
        const std::string where = std::to_string(a);
        ExpectLikeReference(
            values, [a](TBitmap& b) { AdjustBrightness(b, a); },
            [a](const TBitmap& in, TBitmap& out) {
                return reference::AdjustBrightness(in, out, a);
            },
            "brightness " + where);
        ExpectLikeReference(
            values, [a](TBitmap& b) { AdjustContrast(b, a); },
            [a](const TBitmap& in, TBitmap& out) { return reference::AdjustContrast(in, out, a); },
            "contrast " + where);
        if (!AtBestLevel()) {
            continue; // the saturation table is the same at every level
        }
        ExpectLikeReference(
            colours, [a](TBitmap& b) { AdjustSaturation(b, a); },
            [a](const TBitmap& in, TBitmap& out) {
                return reference::AdjustSaturation(in, out, a);
            },
            "saturation " + where);
    }
}

// A 24-bit picture as a decoder gives it.
TBitmap Picture24(int w, int h, std::uint32_t seed) {
    TBitmap bmp = RandomPicture(w, h, seed);
    bmp.SetPixelFormat(PixelFormat::pf24bit);
    return bmp;
}

TEST_P(TonalEffects, AnAmountTooLargeChangesNothingAtAll) {
    // One channel out of range is enough, even when the other two amounts are harmless. Saturation
    // 2147483647 multiplies by 21474837.47, so it needs a channel about 100 away from its grey
    // value. A huge positive contrast is not listed because it does not fail: every value lies
    // below the cut-off and becomes 0.
    const std::vector<std::pair<std::string, Op>> cases = {
        {"brightness 900000000", Brightness(900000000)},
        {"brightness -900000000", Brightness(-900000000)},
        {"colour balance with blue 900000000",
         [](TBitmap& b) { BalanceColours(b, 0, 0, 900000000); }},
        {"colour balance with red -900000000",
         [](TBitmap& b) { BalanceColours(b, -900000000, 5, 5); }},
        {"contrast -2147483648", Contrast(INT_MIN)},
        {"saturation 2147483647", Saturation(INT_MAX)},
    };
    for (const auto& [what, op] : cases) {
        std::vector<TBitmap> pictures;
        pictures.push_back(RandomPicture(9, 4, 3));
        // A successful effect would turn this picture into pf32bit, so it shows whether a failing
        // one converts before it checks.
        pictures.push_back(Picture24(6, 5, 4));
        for (TBitmap& picture : pictures) {
            const Snapshot before = Snap(picture);
            // Catching the exception here gives access to its message. If none comes, ADD_FAILURE
            // only records it and the comparison below still runs.
            try {
                op(picture);
                ADD_FAILURE() << what << ": no error";
            } catch (const EInvalidOp& e) {
                EXPECT_STREQ(e.what(), "Invalid floating point operation");
            }
            EXPECT_TRUE(Snap(picture) == before) << what << ": the picture changed";
        }
    }
}

TEST_P(TonalEffects, OnlyTheValuesThePictureHoldsCanFail) {
    // 842150450 x 2.55 lies just below 2^31 - 0.5: only a channel of 0 still fits.
    TBitmap black = Row({{0, 0, 0}, {0, 0, 0}});
    AdjustBrightness(black, 842150450);
    ExpectRow(black, {{255, 255, 255}, {255, 255, 255}}, "brightness 842150450 on black");

    // The single blue value of 1 comes to about 2147483648.5, one past the range. It sits in the
    // last pixel, after values that all fit, so writing while checking would already have changed
    // the picture.
    TBitmap almostBlack = Row({{0, 0, 0}, {0, 0, 1}});
    const Snapshot before = Snap(almostBlack);
    EXPECT_THROW(AdjustBrightness(almostBlack, 842150450), EInvalidOp);
    EXPECT_TRUE(Snap(almostBlack) == before);

    // A grey pixel has no distance from its grey value to multiply.
    TBitmap grey = Row({{0, 0, 0}, {77, 77, 77}, {255, 255, 255}});
    AdjustSaturation(grey, INT_MAX);
    ExpectRow(grey, {{0, 0, 0}, {77, 77, 77}, {255, 255, 255}}, "saturation 2147483647 on grey");
}

// Without pixels there is no value that could leave the range, so amounts that fail elsewhere must
// pass here, and the picture must stay empty.
TEST_P(TonalEffects, EmptyPictureTakesAnyAmount) {
    for (const AmountOp& op : AmountOps()) {
        for (int a : {INT_MIN, 900000000, INT_MAX}) {
            TBitmap empty;
            EXPECT_NO_THROW(op.fast(empty, a)) << op.name << " " << a;
            EXPECT_TRUE(empty.Empty());
        }
    }
    TBitmap empty;
    EXPECT_NO_THROW(NegateImage(empty));
    EXPECT_NO_THROW(MakeGreyScale(empty));
}

TEST_P(TonalEffects, PicturesOfOtherFormatsAreBroughtTo32Bits) {
    TBitmap palette;
    palette.Palette() = {{10, 20, 30, 0}, {200, 100, 50, 0}, {0, 0, 255, 0}};
    palette.Allocate(3, 2, PixelFormat::pf8bit);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Row 0 holds the indices 0, 1, 2 and row 1 holds 1, 2, 0, so each palette entry is
            // used in both rows at different columns.
            palette.ScanLine(y)[x] = static_cast<std::uint8_t>((x + y) % 3);
        }
    }
    const TBitmap truecolour = Picture24(11, 3, 8);
    // The cast gives both pointers the same const type; without it the braced list has no single
    // element type and does not compile.
    for (const TBitmap* original : {static_cast<const TBitmap*>(&palette), &truecolour}) {
        for (const AmountOp& op : AmountOps()) {
            // The reference converts its own copy to pf32bit first, and FirstDifference compares
            // formats too, so the effect has to convert the picture as well as change its colours.
            ExpectLikeReference(
                *original, [&](TBitmap& b) { op.fast(b, 37); },
                [&](const TBitmap& in, TBitmap& out) { return op.ref(in, out, 37); },
                op.name + " on " + std::to_string(BitsPerPixel(original->GetPixelFormat())) +
                    " bits");
        }
    }
}

// The vector loops keep a lookup for the tables no straight line reproduces; those are
// rare (saturation 101 is one), so each loop is run here with and without its line, on runs
// of pixels whose lengths cover every remainder of the vector width.
TEST_P(TonalKernelLevels, AgreeWithThePlainLoopsWithAndWithoutTheLine) {
    using namespace tonvik::effects::detail;
    const TonalKernels& k = TonalKernelsByLevel().At(Level());
    // A single row, so the whole run of 1037 pixels can be read through one pointer without
    // crossing a row boundary.
    const TBitmap source = RandomPicture(1037, 1, 17);
    const std::uint8_t* pixels = source.ScanLine(0);
    for (int amount : {-301, -200, -20, 1, 20, 100, 101, 5000}) {
        const ChannelTable contrast = ContrastTable(amount);
        // Empty when no line was found for this table. The pointers taken from it below stay valid
        // because it lives through all the counts.
        const std::optional<LinearForm> contrastLine = ContrastForm(contrast);
        const SaturationTable saturation = MakeSaturationTable(amount);
        const std::optional<LinearForm> saturationLine = SaturationForm(amount, saturation);
        for (int count : {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 63, 65, 1037}) {
            // Expected bytes come from the baseline loops with no line, that is from the table
            // alone. A count of 0 gives an empty buffer, which the kernels must accept.
            std::vector<std::uint8_t> want(pixels, pixels + 4 * count);
            std::vector<std::uint8_t> wantSaturated = want;
            BaselineTonalKernels().mapShared(want.data(), count, contrast.value.data(), nullptr);
            BaselineTonalKernels().saturate(wantSaturated.data(), count, saturation.value.data(),
                                            nullptr);
            const std::string where =
                std::to_string(amount) + ", " + std::to_string(count) + " pixels";
            // If there is no line, both entries are null and the lookup simply runs twice.
            for (const LinearForm* line : {static_cast<const LinearForm*>(nullptr),
                                           contrastLine ? &*contrastLine : nullptr}) {
                // The kernels change the pixels in place, so each run starts from a fresh copy.
                std::vector<std::uint8_t> got(pixels, pixels + 4 * count);
                k.mapShared(got.data(), count, contrast.value.data(), line);
                EXPECT_EQ(got, want) << "contrast " << where << (line ? " by its line" : "");
            }
            for (const LinearForm* line : {static_cast<const LinearForm*>(nullptr),
                                           saturationLine ? &*saturationLine : nullptr}) {
                std::vector<std::uint8_t> got(pixels, pixels + 4 * count);
                k.saturate(got.data(), count, saturation.value.data(), line);
                EXPECT_EQ(got, wantSaturated)
                    << "saturation " << where << (line ? " by its line" : "");
            }
        }
    }
}

TEST(TonalLines, ALineIsFoundOnlyWhereItReproducesEveryEntry) {
    using namespace tonvik::effects::detail;
    std::vector<int> ramp(256);
    for (int v = 0; v < 256; ++v) {
        // The ramp is flat at both ends: it stays 0 up to v = 20 and reaches 255 at v = 224. In
        // between the division drops fractions, as v = 21 gives 5 / 4 = 1.
        ramp[v] = std::min(255, std::max(0, (v * 5 - 100) / 4));
    }
    const std::optional<LinearForm> line = FitLinear(0, ramp, 0, 255);
    // Stops the test when no line came back, since reading the empty optional below would be
    // undefined.
    ASSERT_TRUE(line.has_value());
    for (int v = 0; v < 256; ++v) {
        // The line alone runs outside the byte range, to about -25 at v = 0, so its value is
        // limited here before it is compared.
        EXPECT_EQ(std::min(255, std::max(0, Evaluate(*line, v))), ramp[v]) << v;
    }
    ramp[77] += 1; // a bump no straight line passes through
    EXPECT_FALSE(FitLinear(0, ramp, 0, 255).has_value());
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// A thread that Windows starts itself runs the x87 unit at 53-bit precision (control word
// 0x27f); the tables must come out as at 64 bits all the same.
TEST(TonalTables, AreTheSameOnAThreadAtDoublePrecision) {
    using namespace tonvik::effects::detail;
    // The x87 control word belongs to a thread, so each build gets a thread of its own and the
    // test's thread keeps its setting. Joining before the return also guarantees that the tables
    // are complete and that the captured references are still alive.
    const auto build = [](SaturationTable& saturation, ChannelTable& contrast, ChannelTable& shift,
                          unsigned short controlWord) {
        std::thread([&] {
            __asm__ volatile("fldcw %0" : : "m"(controlWord));
            saturation = MakeSaturationTable(20);
            contrast = ContrastTable(-37);
            shift = ShiftTable(HeldProduct(33, 2.55));
        }).join();
    };
    SaturationTable saturation, saturationAt53;
    ChannelTable contrast, contrastAt53, shift, shiftAt53;
    // 0x37f selects 64-bit precision and 0x27f 53-bit; the two words differ in nothing else.
    build(saturation, contrast, shift, 0x37f);
    build(saturationAt53, contrastAt53, shiftAt53, 0x27f);
    // (v - g) s + g for s = 1.2 (as a double), v - g = 5, g = 116: 121.99999999999999978,
    // which 53-bit arithmetic rounds to 122 before the truncation.
    EXPECT_EQ(saturation.value[SaturationIndex(121, 116)], 121);
    // The check above pins one entry to a known number; these tie the 53-bit build to the 64-bit
    // one, entry by entry.
    EXPECT_EQ(saturationAt53.value, saturation.value);
    EXPECT_EQ(contrastAt53.value, contrast.value);
    EXPECT_EQ(shiftAt53.value, shift.value);
}
#endif

} // namespace
