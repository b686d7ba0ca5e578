// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "effects/geometry_sampling.h"
#include "kernel_levels.h"
#include "reference_geometry.h"
#include "support/pictures.h"
#include "system/parallel.h"

using namespace tonvik;
using namespace tonvik::effects;
using tonvik::testing::Snap;
using tonvik::testing::Snapshot;
using namespace tonvik::reference;
using tonvik::testing::AtEveryLevel;

namespace {

// Checks quarter turns, mirroring and resizing against plain reference versions and small pictures
// worked out by hand. Each operation replaces its work picture and takes a second one as scratch,
// so the tests keep the original or the expected result apart from the run. kMoves lists the turns
// and mirrorings in one table, which the tests walk through or address by index. Picture gives its
// pixels distinct values, so a pixel in the result tells which source pixel it came from. Further
// tests cover empty pictures, refused sizes and progress reports.
class Geometry : public AtEveryLevel {};
TONVIK_AT_EVERY_LEVEL(Geometry);

// Resizing has a suite of its own on the same base, though its progress reports and a same-size
// resize from 24 bits are checked under Geometry together with the moves.
class Resize : public AtEveryLevel {};
TONVIK_AT_EVERY_LEVEL(Resize);

// Every pixel different, the fourth byte included.
TBitmap Picture(int width, int height, std::uint32_t seed = 1) {
    TBitmap bmp;
    bmp.Allocate(width, height, PixelFormat::pf32bit);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The multiplier is odd, so multiplying modulo 2^32 maps different pixel numbers to
            // different values; adding the seed shifts them all alike and keeps them distinct.
            SetPx(bmp, x, y, (static_cast<std::uint32_t>(y * width + x) + 1) * 2654435761u + seed);
        }
    }
    return bmp;
}

// Pairs an operation that changes work in place with a reference that leaves its source alone and
// returns a new picture, so one loop can check them all.
struct Move {
    const char* name;
    void (*run)(TBitmap& work, TBitmap& scratch, const ProgressFn& progress);
    TBitmap (*reference)(const TBitmap& src);
};

// The order matters: the worked example lists its results in this order, and the round trips name
// moves by index, 0 for right, 1 for left, 2 for top to bottom and 3 for left to right.
const Move kMoves[] = {
    {"turn right", [](TBitmap& w, TBitmap& s, const ProgressFn& p) { TurnImage(w, s, true, p); },
     [](const TBitmap& b) { return ReferenceTurn(b, true); }},
    {"turn left", [](TBitmap& w, TBitmap& s, const ProgressFn& p) { TurnImage(w, s, false, p); },
     [](const TBitmap& b) { return ReferenceTurn(b, false); }},
    {"mirror top to bottom",
     [](TBitmap& w, TBitmap& s, const ProgressFn& p) { FlipImage(w, s, true, p); },
     [](const TBitmap& b) { return ReferenceFlip(b, true); }},
    {"mirror left to right",
     [](TBitmap& w, TBitmap& s, const ProgressFn& p) { FlipImage(w, s, false, p); },
     [](const TBitmap& b) { return ReferenceFlip(b, false); }},
};

// Every size up to 9 x 9, where the edges are most of the picture, and a few sizes that
// are not multiples of any block or strip.
std::vector<std::pair<int, int>> SweepSizes() {
    std::vector<std::pair<int, int>> sizes;
    for (int w = 1; w <= 9; ++w) {
        for (int h = 1; h <= 9; ++h) {
            sizes.emplace_back(w, h);
        }
    }
    for (auto s : {std::pair{17, 5}, {5, 17}, {33, 29}, {64, 3}, {3, 64}, {130, 67}, {67, 131}}) {
        sizes.push_back(s);
    }
    return sizes;
}

// The 3 x 2 picture "a b c / d e f", each pixel with its own fourth byte.
TBitmap Letters() {
    TBitmap bmp;
    bmp.Allocate(3, 2, PixelFormat::pf32bit);
    for (int i = 0; i < 6; ++i) {
        // The low byte is the letter and the top byte its number from 0xC0: 'a' goes with 0xC0,
        // 'f' with 0xC5. Render relies on this pairing. The unsigned constant keeps the shift into
        // the top bit well defined.
        SetPx(bmp, i % 3, i / 3, (0xC0u + i) << 24 | ('a' + i));
    }
    return bmp;
}

// Rows top first, "/" between them; '?' where a fourth byte went astray.
std::string Render(const TBitmap& bmp) {
    std::string text;
    for (int y = 0; y < bmp.Height(); ++y) {
        text += y ? " / " : "";
        for (int x = 0; x < bmp.Width(); ++x) {
            const std::uint32_t p = Px(bmp, x, y);
            const char c = static_cast<char>(p & 0xFF);
            text += x ? " " : "";
            // The letter alone says which fourth byte belongs to it: 'c' needs 0xC2. A pixel whose
            // colour moved without its fourth byte becomes '?'.
            text += (p >> 24) == 0xC0u + (c - 'a') ? c : '?';
        }
    }
    return text;
}

} // namespace

TEST_P(Geometry, WorkedExampleOfTheFourMoves) {
    // In the order of kMoves. Turning right makes the left column, read upwards, the top row, so a
    // over d becomes "d a", and the 3 x 2 picture becomes 2 x 3.
    const std::string expected[] = {"d a / e b / f c", "c f / b e / a d", "d e f / a b c",
                                    "c b a / f e d"};
    for (std::size_t i = 0; i < std::size(kMoves); ++i) {
        TBitmap work = Letters(), scratch;
        kMoves[i].run(work, scratch, {});
        EXPECT_EQ(Render(work), expected[i]) << kMoves[i].name;
    }
}

TEST_P(Geometry, MovesMatchTheReferenceAtEverySmallAndRaggedSize) {
    TBitmap scratch; // kept across sizes, as the window keeps it
    for (const Move& move : kMoves) {
        for (auto [w, h] : SweepSizes()) {
            TBitmap work = Picture(w, h);
            // Taken before the run, which overwrites work.
            const TBitmap expected = move.reference(work);
            move.run(work, scratch, {});
            ASSERT_EQ(Snap(work), Snap(expected)) << move.name << " " << w << " x " << h;
        }
    }
}

TEST_P(Geometry, MovesUndoEachOther) {
    // Indexes into kMoves. Besides a move and its opposite, four quarter turns make a full one; in
    // the last trip both mirrorings together are a half turn, and two turns to the right complete
    // the circle.
    const std::vector<std::vector<int>> roundTrips = {{0, 1}, {1, 0}, {0, 0, 0, 0}, {1, 1, 1, 1},
                                                      {2, 2}, {3, 3}, {2, 3, 0, 0}};
    TBitmap scratch;
    for (auto [w, h] : SweepSizes()) {
        const TBitmap original = Picture(w, h, 7);
        for (const auto& trip : roundTrips) {
            TBitmap work;
            work.Assign(original);
            for (int m : trip) {
                kMoves[m].run(work, scratch, {});
            }
            ASSERT_EQ(Snap(work), Snap(original))
                << w << " x " << h << ", " << trip.size() << " moves from " << kMoves[trip[0]].name;
        }
    }
}

TEST_P(Geometry, PicturesOfOtherDepthsBecome32BitsWithTheirColours) {
    TBitmap deep = Picture(5, 3);
    TBitmap shallow;
    shallow.Assign(deep);
    shallow.SetPixelFormat(PixelFormat::pf24bit);
    // Deep is rebuilt from the 24-bit copy, so its fourth bytes are those the conversion gives and
    // not the ones Picture wrote. Otherwise the two results could differ in a byte that 24 bits
    // cannot hold.
    deep.Assign(shallow);
    deep.SetPixelFormat(PixelFormat::pf32bit);
    for (const Move& move : kMoves) {
        TBitmap a, b, scratch;
        a.Assign(shallow);
        b.Assign(deep);
        move.run(a, scratch, {});
        move.run(b, scratch, {});
        EXPECT_EQ(Snap(a), Snap(b)) << move.name;
    }
    // Even with no change of size the result has to be the 32-bit picture, so a resize that
    // returned early and left 24 bits would fail.
    TBitmap a, scratch;
    a.Assign(shallow);
    ResizeImage(a, scratch, 5, 3);
    EXPECT_EQ(Snap(a), Snap(deep)) << "resize to the same size";
}

TEST_P(Geometry, MovesOfAnEmptyPictureDoNothingAndReportTheEnd) {
    for (const Move& move : kMoves) {
        for (auto [w, h] : {std::pair{0, 0}, {5, 0}, {0, 5}}) {
            TBitmap work, scratch = Picture(3, 3);
            work.Allocate(w, h, PixelFormat::pf24bit);
            std::vector<int> reports;
            move.run(work, scratch, [&](int done) { reports.push_back(done); });
            EXPECT_TRUE(work.Empty()) << move.name;
            // Exactly one report, of the old width, even when there is nothing to move: 5 for 5 x
            // 0 and 0 for 0 x 5.
            EXPECT_EQ(reports, std::vector<int>{w}) << move.name << " " << w << " x " << h;
        }
    }
}

TEST_P(Resize, SamplesTheColumnsAndRowsOfTheSingleRatio) {
    struct Case {
        int from, to;
        std::vector<int> sources;
    };
    std::vector<int> twoToFifty(26, 0); // the ratio held as a float is just below 0.04
    twoToFifty.resize(50, 1);
    // The source is the new index times from / to, cut to a whole number: for 6 to 4 the ratio is
    // 1.5, and 0, 1.5, 3, 4.5 give 0, 1, 3, 4. For 2 to 50, new index 25 lands just below 1 and
    // still takes source 0, hence 26 zeros.
    const Case cases[] = {{10, 3, {0, 3, 6}},
                          {6, 4, {0, 1, 3, 4}},
                          {4, 6, {0, 0, 1, 2, 2, 3}},
                          {2, 50, twoToFifty},
                          {5, 5, {0, 1, 2, 3, 4}}};
    for (const Case& c : cases) {
        for (bool alongRows : {false, true}) {
            // A strip one pixel wide or high tests one axis at a time, with the same expected
            // sources for both.
            TBitmap work = alongRows ? Picture(1, c.from) : Picture(c.from, 1), scratch;
            const TBitmap original = alongRows ? Picture(1, c.from) : Picture(c.from, 1);
            ResizeImage(work, scratch, alongRows ? 1 : c.to, alongRows ? c.to : 1);
            std::vector<int> sources;
            for (int i = 0; i < c.to; ++i) {
                const std::uint32_t p = alongRows ? Px(work, 0, i) : Px(work, i, 0);
                int s = 0;
                // Finds the source by its value, which works because Picture repeats none. A value
                // from nowhere ends at s == c.from, an index no expected list holds.
                while (s < c.from && p != (alongRows ? Px(original, 0, s) : Px(original, s, 0))) {
                    ++s;
                }
                sources.push_back(s);
            }
            EXPECT_EQ(sources, c.sources) << c.from << " -> " << c.to << (alongRows ? " rows" : "");
        }
    }
}

TEST_P(Resize, HalvingKeepsEvenColumnsAndRowsAndEachAxisStandsAlone) {
    struct Case {
        // A step is the old side divided by the new one. 64 x 48 to 32 x 48 has steps 2 and 1, so
        // a ratio taken from the wrong axis would pick other pixels.
        int w, h, newW, newH, xStep, yStep;
    };
    for (const Case& c : {Case{200, 100, 100, 50, 2, 2}, Case{64, 48, 32, 48, 2, 1},
                          Case{64, 48, 64, 24, 1, 2}, Case{40, 30, 40, 30, 1, 1}}) {
        TBitmap work = Picture(c.w, c.h), scratch;
        const TBitmap original = Picture(c.w, c.h);
        ResizeImage(work, scratch, c.newW, c.newH);
        ASSERT_EQ(work.Width(), c.newW);
        ASSERT_EQ(work.Height(), c.newH);
        for (int y = 0; y < c.newH; ++y) {
            for (int x = 0; x < c.newW; ++x) {
                ASSERT_EQ(Px(work, x, y), Px(original, c.xStep * x, c.yStep * y))
                    << c.w << " x " << c.h << " -> " << c.newW << " x " << c.newH;
            }
        }
    }
}

TEST_P(Resize, MatchesTheReferenceAtEverySmallSize) {
    // Shared by all the sizes, so each run meets a scratch picture left over from another one.
    TBitmap scratch;
    for (int w = 1; w <= 6; ++w) {
        for (int h = 1; h <= 6; ++h) {
            const TBitmap original = Picture(w, h);
            for (int nw = 1; nw <= 10; ++nw) {
                for (int nh = 1; nh <= 10; ++nh) {
                    TBitmap work;
                    work.Assign(original);
                    ResizeImage(work, scratch, nw, nh);
                    ASSERT_EQ(Snap(work), Snap(ReferenceResize(original, nw, nh)))
                        << w << " x " << h << " -> " << nw << " x " << nh;
                }
            }
        }
    }
}

TEST_P(Resize, MatchesTheReferenceAtRandomSizesUpAndDown) {
    std::mt19937 rng(20240521);
    // Targets reach beyond the largest source, so the sizes mix shrinking and enlarging, often
    // with the two axes going different ways. The fixed seed repeats the sequence, and a failure
    // prints its sizes.
    std::uniform_int_distribution<int> source(1, 90), target(1, 240);
    TBitmap scratch;
    for (int i = 0; i < 300; ++i) {
        const int w = source(rng), h = source(rng), nw = target(rng), nh = target(rng);
        const TBitmap original = Picture(w, h, static_cast<std::uint32_t>(i));
        TBitmap work;
        work.Assign(original);
        ResizeImage(work, scratch, nw, nh);
        ASSERT_EQ(Snap(work), Snap(ReferenceResize(original, nw, nh)))
            << w << " x " << h << " -> " << nw << " x " << nh;
    }
}

// Past 2^24 new pixels the single-precision ratio can be rounded up far enough that the
// last new pixels would be sampled from one past the source; they take the last pixel.
TEST_P(Resize, RatioRoundedUpNeverSamplesPastTheSource) {
    const int from = 1, to = 54578091;
    // Makes sure the numbers still hit the case: the uncorrected source index of the last new
    // pixel is 1 or more, while the only valid index is 0.
    ASSERT_GE(ReferenceSource(to - 1, from, to), from) << "not a case where the ratio overshoots";
    // Asking the sampler directly avoids building a picture 54 million pixels wide.
    const NearestSampler sampler(from, to);
    EXPECT_EQ(sampler.Source(to - 1), 0);
    EXPECT_EQ(sampler.Source(to / 2), 0);
}

TEST_P(Resize, RefusesSizesBeforeChangingAnything) {
    struct Case {
        bool picture;
        int w, h;
        std::string says;
    };
    const Case cases[] = {{true, 0, 480, "at least 1 x 1 pixels (got 0 x 480)"},
                          {true, 640, 0, "(got 640 x 0)"},
                          {true, -3, 5, "(got -3 x 5)"},
                          {true, 100000, 100000, "too large"},
                          {false, 0, 0, "(got 0 x 0)"}};
    for (const Case& c : cases) {
        TBitmap work, scratch = Picture(4, 3, 9);
        // Without a picture, work stays empty and the sizes must be refused all the same. With
        // one, 24 bits are used so that a conversion to 32 bits ahead of the refusal would show in
        // the snapshot.
        if (c.picture) {
            work.Assign(Picture(7, 5));
            work.SetPixelFormat(PixelFormat::pf24bit);
        }
        const Snapshot workBefore = Snap(work), scratchBefore = Snap(scratch);
        // CheckResize has to refuse the same sizes with the same words as the resize itself.
        for (bool checkOnly : {true, false}) {
            try {
                checkOnly ? CheckResize(c.w, c.h) : ResizeImage(work, scratch, c.w, c.h);
                // Reached only when nothing was thrown.
                ADD_FAILURE() << c.w << " x " << c.h << " was accepted";
            } catch (const Exception& e) {
                EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            }
            EXPECT_EQ(Snap(work), workBefore) << c.w << " x " << c.h;
            EXPECT_EQ(Snap(scratch), scratchBefore) << c.w << " x " << c.h;
        }
    }
    TBitmap work = Picture(2, 2), scratch;
    // The loop looks at the message alone; this pins the type of the error for a size that is too
    // large, here 10^10 pixels.
    EXPECT_THROW(ResizeImage(work, scratch, 100000, 100000), EOutOfResources);
}

TEST_P(Resize, WithNoPictureMakesAWhitePictureOfTheNewSize) {
    // Scratch holds an unrelated picture, so any of its pixels left in the result would show up as
    // not white.
    TBitmap work, scratch = Picture(4, 3, 9);
    ResizeImage(work, scratch, 5, 3);
    ASSERT_EQ(work.Width(), 5);
    ASSERT_EQ(work.Height(), 3);
    EXPECT_EQ(work.GetPixelFormat(), PixelFormat::pf32bit);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(work.GetPixel(x, y), RGBColor(255, 255, 255)) << x << ", " << y;
        }
    }
}

TEST_P(Geometry, ProgressRisesNowAndThenAndEndsAtTheTotal) {
    // Reports come from the calling thread only: with one thread it does all the work, so
    // how often it reports does not depend on how the system shares the cores out.
    const int threads = WorkerThreads();
    SetWorkerThreads(1);
    struct Run {
        const char* name;
        std::function<void(TBitmap&, TBitmap&, const ProgressFn&)> run;
        // The value the last report must have: the old width for the moves, even where a turn
        // changes the width, and the new width for the resize.
        int total;
    };
    const int w = 1024, h = 640;
    std::vector<Run> runs;
    for (const Move& move : kMoves) {
        runs.push_back({move.name, move.run, w});
    }
    runs.push_back(
        {"resize",
         [](TBitmap& a, TBitmap& b, const ProgressFn& p) { ResizeImage(a, b, 1500, 700, p); },
         1500});
    for (const Run& r : runs) {
        TBitmap work = Picture(w, h), scratch;
        std::vector<int> reports;
        r.run(work, scratch, [&](int done) { reports.push_back(done); });
        // Stops here on an empty list, since back() needs at least one element.
        ASSERT_FALSE(reports.empty()) << r.name;
        EXPECT_EQ(reports.back(), r.total) << r.name;
        // Equal neighbours pass: reports may repeat a value but must not go back.
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end())) << r.name;
        EXPECT_GE(reports.size(), 3u) << r.name << ": nothing between start and end";
        // On average at most one report for every 16 columns: 64 for the moves with their total of
        // 1024, and 93 for the resize to 1500.
        EXPECT_LE(reports.size(), static_cast<std::size_t>(r.total / 16)) << r.name;
    }
    SetWorkerThreads(threads);
}
