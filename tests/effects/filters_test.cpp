// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/errors.h"
#include "kernel_levels.h"
#include "reference_filters.h"
#include "support/pictures.h"

using namespace tonvik;
using namespace tonvik::effects;
using tonvik::testing::AtEveryLevel;
using tonvik::testing::FirstDifference;
using tonvik::testing::RandomPicture;

namespace {

// Checks the 3 x 3 filters sharpen, relief and blur in two ways: by small examples with results
// worked out by hand, and by comparison with reference::Convolve run with the matching kernel from
// AllFilters. A filter overwrites its work picture and takes a second one as scratch, so the tests
// keep the original apart or build it twice. Grey, Flat and Around make the small inputs,
// RandomPicture and SmoothPicture the larger ones. ExpectFilterLikeReference does one comparison
// and names the filter and picture when it fails.
class Filters : public AtEveryLevel {};
TONVIK_AT_EVERY_LEVEL(Filters);

using Filter = void (*)(TBitmap&, TBitmap&);

struct NamedFilter {
    const char* name;
    Filter run;
    reference::Kernel3x3 kernel;
};

const std::vector<NamedFilter>& AllFilters() {
    // Built on the first call and kept, so the returned reference stays valid. Sharpen has to stay
    // first: the test of nearly flat neighbourhoods takes it as AllFilters()[0].
    static const std::vector<NamedFilter> filters = {
        {"sharpen", SharpenImage, reference::SharpenKernel()},
        {"relief", ReliefImage, reference::ReliefKernel()},
        {"blur", BlurImage, reference::BlurKernel()},
    };
    return filters;
}

// A grey picture from rows of values (all three channels equal), fourth bytes numbered.
TBitmap Grey(const std::vector<std::vector<int>>& rows) {
    TBitmap bmp;
    // The first row sets the width, so there must be at least one row and the others must be at
    // least as long.
    bmp.Allocate(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                 PixelFormat::pf32bit);
    for (int y = 0; y < bmp.Height(); ++y) {
        for (int x = 0; x < bmp.Width(); ++x) {
            std::uint8_t* p = bmp.ScanLine(y) + 4 * x;
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(rows[y][x]);
            // Steps of 7, cut to 8 bits, repeat only after 256 pixels. In a 5 x 5 picture each
            // pixel so has its own value, from 1 to 169, and a fourth byte that was moved or
            // filtered shows up.
            p[3] = static_cast<std::uint8_t>(7 * (y * bmp.Width() + x) + 1);
        }
    }
    return bmp;
}

std::vector<std::vector<int>> Flat(int w, int h, int v) {
    return std::vector<std::vector<int>>(h, std::vector<int>(w, v));
}

// A 5 x 5 picture of `background` with the centre and the named neighbours set.
std::vector<std::vector<int>> Around(int background, int centre,
                                     const std::vector<std::pair<int, int>>& others = {},
                                     int value = 0) {
    auto rows = Flat(5, 5, background);
    rows[2][2] = centre;
    // Offsets count from the centre at (2, 2), so each must lie within -2 to 2.
    for (auto [dx, dy] : others) {
        rows[2 + dy][2 + dx] = value;
    }
    return rows;
}

// One worked example. The expected rows need the size of the input, because they are read at each
// pixel of the result.
struct FilterCase {
    std::string what;
    Filter filter;
    std::vector<std::vector<int>> in;
    std::vector<std::vector<int>> out; // expected values; -1 where anything goes
};

TEST_P(Filters, Examples) {
    auto lone = Flat(5, 5, 0);
    lone[2][2] = 255;
    auto loneBlur = Flat(5, 5, 0);
    auto loneRelief = Flat(5, 5, 0);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // 255 / 9 is 28.33, cut to 28, in each of the nine pixels whose neighbourhood holds
            // the lone one.
            loneBlur[2 + dy][2 + dx] = 28;
        }
    }
    // Relief carries the lone pixel to its own place, to the right, below and to the lower right;
    // its other neighbours come out at 0.
    loneRelief[2][2] = loneRelief[2][3] = loneRelief[3][2] = loneRelief[3][3] = 255;
    const std::vector<std::vector<int>> ramp = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}};
    // The ramp fills just the neighbourhood of the centre: 0 to 8 add up to 36, and 36 / 9 is 4.
    // Pixels nearer the border also take in the zero margin, so only the centre is compared.
    auto ramp5 = Flat(5, 5, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            ramp5[1 + y][1 + x] = ramp[y][x];
        }
    }
    auto centreOnly = [](int v) {
        auto rows = Flat(5, 5, -1);
        rows[2][2] = v;
        return rows;
    };
    std::vector<std::vector<int>> halves(3, {0, 0, 0, 255, 255, 255});
    // Column 2 averages 0, 0 and 255 to 85, column 3 averages 0, 255 and 255 to 170.
    std::vector<std::vector<int>> seam(3, {0, 0, 85, 170, 255, 255});
    // Beyond the border the nearest edge pixel counts again: the row 0, 0, 255 blurs to (0 + 255 +
    // 255) / 3 = 170 at its right end. The sharpen values follow from a centre weight of 1.8 and
    // -0.2 for each of four side neighbours, limited to 0 to 255: 360 - 80 = 280 becomes 255, and
    // 180 - 60 - 40 gives 80. For 100 among 200, 180 - 160 is 20 on paper, but the floating-point
    // sum falls just short and is cut to 19.
    const std::vector<FilterCase> cases = {
        {"blur keeps a flat area", BlurImage, Flat(4, 3, 77), Flat(4, 3, 77)},
        {"blur spreads a lone pixel", BlurImage, lone, loneBlur},
        {"blur of 0 to 8 around", BlurImage, ramp5, centreOnly(4)},
        {"blur of one row", BlurImage, {{0, 0, 255}}, {{0, 85, 170}}},
        {"blur at a seam", BlurImage, halves, seam},
        {"blur of one pixel", BlurImage, {{201}}, {{201}}},
        {"relief keeps a flat area", ReliefImage, Flat(4, 3, 100), Flat(4, 3, 100)},
        {"relief, left column high", ReliefImage,
         Around(100, 100, {{-1, -1}, {-1, 0}, {-1, 1}}, 200), centreOnly(255)},
        {"relief, right column high", ReliefImage, Around(100, 100, {{1, -1}, {1, 0}, {1, 1}}, 200),
         centreOnly(0)},
        {"relief, upper left high", ReliefImage, Around(100, 100, {{-1, -1}}, 200),
         centreOnly(200)},
        {"relief moves a lone pixel into a 2 x 2 block", ReliefImage, lone, loneRelief},
        {"relief of one pixel", ReliefImage, {{201}}, {{201}}},
        {"sharpen, 200 among 100", SharpenImage, Around(100, 200), centreOnly(255)},
        {"sharpen, 100 among 200", SharpenImage, Around(200, 100), centreOnly(19)},
        {"sharpen, right neighbour 200", SharpenImage, Around(100, 100, {{1, 0}}, 200),
         centreOnly(80)},
        {"sharpen of one pixel", SharpenImage, {{100}}, {{100}}},
        {"sharpen of one pixel of 9", SharpenImage, {{9}}, {{8}}},
    };
    for (const FilterCase& c : cases) {
        TBitmap work = Grey(c.in);
        // Built a second time because the filter overwrites work; the fourth bytes are compared
        // with this copy.
        const TBitmap before = Grey(c.in);
        TBitmap scratch;
        c.filter(work, scratch);
        const std::string& what = c.what;
        // A wrong size ends the test here, before the expected rows are read at positions they
        // lack.
        ASSERT_EQ(work.Width(), before.Width()) << what;
        ASSERT_EQ(work.Height(), before.Height()) << what;
        for (int y = 0; y < work.Height(); ++y) {
            for (int x = 0; x < work.Width(); ++x) {
                const std::uint8_t* p = work.ScanLine(y) + 4 * x;
                const int want = c.out[y][x];
                if (want >= 0) {
                    for (int ch = 0; ch < 3; ++ch) {
                        EXPECT_EQ(p[ch], want) << what << " at " << x << ", " << y;
                    }
                }
                EXPECT_EQ(p[3], before.ScanLine(y)[4 * x + 3]) << what << ": fourth byte";
            }
        }
    }
}

TEST_P(Filters, SharpenOnFlatAreasLosesALevelWhereTheSumFallsShort) {
    // The weights add up to 1, so on paper a flat area does not change. For some levels the
    // floating-point sum ends just below the whole number and is cut down, as 9 to 8, while 100
    // and 255 come through. These losses are the expected result: a filter that rounded to the
    // nearest level would fail here.
    for (auto [from, to] : std::vector<std::pair<int, int>>{
             {0, 0}, {100, 100}, {255, 255}, {9, 8}, {18, 17}, {36, 35}, {41, 40}}) {
        TBitmap work = Grey(Flat(11, 3, from));
        TBitmap scratch;
        SharpenImage(work, scratch);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 11; ++x) {
                EXPECT_EQ(work.ScanLine(y)[4 * x], to) << from;
            }
        }
    }
}

void ExpectFilterLikeReference(const NamedFilter& f, const TBitmap& original,
                               const std::string& where) {
    TBitmap want;
    reference::Convolve(original, want, f.kernel);
    TBitmap work;
    // The filter runs on a copy, so the caller can use the same original for the next filter.
    work.Assign(original);
    TBitmap scratch;
    f.run(work, scratch);
    const std::string diff = FirstDifference(work, want);
    EXPECT_TRUE(diff.empty()) << f.name << " on " << where << ": " << diff;
}

TEST_P(Filters, EverySmallSizeMatchesTheReference) {
    std::uint32_t seed = 1;
    for (int h = 1; h <= 6; ++h) {
        for (int w = 1; w <= 19; ++w) {
            const TBitmap original = RandomPicture(w, h, seed++);
            for (const NamedFilter& f : AllFilters()) {
                ExpectFilterLikeReference(f, original,
                                          std::to_string(w) + " x " + std::to_string(h));
            }
        }
    }
}

// Random pictures and smooth ones, where neighbourhoods are nearly flat and the sharpen sum
// most often lands next to a whole number.
TBitmap SmoothPicture(int w, int h, std::uint32_t seed) {
    std::mt19937 rng(seed);
    TBitmap bmp = RandomPicture(w, h, seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = bmp.ScanLine(y) + 4 * x;
            for (int c = 0; c < 3; ++c) {
                // A gentle slope, at most 3/4 of a level per column, plus noise of 0 to 2. At 300
                // x 40 the largest value is (299 * 3 + 39 * 3) / 4 + 2 = 255, which just fits the
                // byte; a larger picture would wrap round to dark and get steep edges.
                p[c] = static_cast<std::uint8_t>((x * (c + 1) + y * 3) / 4 + rng() % 3);
            }
        }
    }
    return bmp;
}

TEST_P(Filters, LargerPicturesMatchTheReference) {
    for (const NamedFilter& f : AllFilters()) {
        ExpectFilterLikeReference(f, RandomPicture(203, 41, 11), "random 203 x 41");
        ExpectFilterLikeReference(f, SmoothPicture(300, 40, 12), "smooth 300 x 40");
    }
}

TEST_P(Filters, WidePicturesMatchTheReferenceAcrossTheColumnStrips) {
    // The filters work through a picture in strips of a few hundred columns.
    for (const NamedFilter& f : AllFilters()) {
        ExpectFilterLikeReference(f, RandomPicture(1157, 4, 21), "1157 x 4");
    }
}

TEST_P(Filters, SharpenMatchesTheReferenceOnEveryFlatAndNearlyFlatNeighbourhood) {
    // For each centre value, the 81 ways of its four neighbours to lie one below, at or one
    // above it, side by side in a 3-row picture: case n has its centre in column 3n + 1, so
    // no two cases share a neighbour.
    for (int c = 0; c < 256; ++c) {
        auto rows = Flat(3 * 81, 3, c);
        for (int n = 0; n < 81; ++n) {
            const int x = 3 * n + 1;
            // The base-3 digits of n, each less one: n = 5 gives 1, 0, -1, -1 for the left, upper,
            // lower and right neighbour.
            const int d[4] = {n % 3 - 1, n / 3 % 3 - 1, n / 9 % 3 - 1, n / 27 % 3 - 1};
            // At centres 0 and 255 the clamp makes some of the 81 cases equal, which only repeats
            // them.
            rows[1][x - 1] = std::clamp(c + d[0], 0, 255);
            rows[0][x] = std::clamp(c + d[1], 0, 255);
            rows[2][x] = std::clamp(c + d[2], 0, 255);
            rows[1][x + 1] = std::clamp(c + d[3], 0, 255);
        }
        ExpectFilterLikeReference(AllFilters()[0], Grey(rows), "centre " + std::to_string(c));
    }
}

TEST_P(Filters, WorkAndScratchOfAnySizeAndFormat) {
    for (const NamedFilter& f : AllFilters()) {
        TBitmap original = RandomPicture(23, 4, 5);
        original.SetPixelFormat(PixelFormat::pf24bit);
        TBitmap want;
        reference::Convolve(original, want, f.kernel);
        TBitmap work;
        work.Assign(original);
        TBitmap scratch = RandomPicture(300, 200, 1); // larger and stale
        f.run(work, scratch);
        EXPECT_TRUE(FirstDifference(work, want).empty()) << f.name << " from 24 bits";
        // Again with the memory both now have.
        f.run(work, scratch);
        // The expected second pass starts from want, the reference's first pass, so both sides
        // have been filtered twice.
        TBitmap twice;
        reference::Convolve(want, twice, f.kernel);
        EXPECT_TRUE(FirstDifference(work, twice).empty()) << f.name << " a second time";

        // 5 x 0 and 0 x 5 each keep one side above zero, so a filter that looked at only the width
        // or only the height would miss one of them. The scratch picture still holds the size of
        // the run before.
        for (auto [w, h] : {std::pair{0, 0}, {5, 0}, {0, 5}}) {
            TBitmap empty;
            empty.Allocate(w, h, PixelFormat::pf24bit);
            EXPECT_NO_THROW(f.run(empty, scratch)) << f.name << " " << w << " x " << h;
            EXPECT_TRUE(empty.Empty());
        }
    }
}

} // namespace
