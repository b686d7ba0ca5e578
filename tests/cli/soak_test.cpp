// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <random>
#include <set>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "effects/filters.h"
#include "effects/reference_filters.h"
#include "effects/reference_geometry.h"
#include "effects/reference_tonal.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

extern char** environ;

using namespace tonvik;
namespace tt = tonvik::testing;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct Child {
    int status = -1;
    long maxRssKb = 0;
};

// Runs the batch tool as its own process and reports how it ended and its peak memory.
Child RunBatchTool(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(TONVIK_BATCH_PATH)};
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    Child child;
    if (posix_spawn(&pid, TONVIK_BATCH_PATH, nullptr, nullptr, argv.data(), environ) != 0) {
        return child;
    }
    rusage usage{};
    wait4(pid, &child.status, 0, &usage);
    child.maxRssKb = usage.ru_maxrss;
    return child;
}

// A random operation as the batch tool names it, applied to `pic` by the plain reference.
std::string RandomStep(std::mt19937& rng, TBitmap& pic) {
    // Moderate amounts, so that the picture keeps its detail through thousands of steps.
    auto amount = [&] { return std::uniform_int_distribution<int>(-12, 12)(rng); };
    TBitmap out;
    std::string arg;
    switch (std::uniform_int_distribution<int>(0, 13)(rng)) {
    case 0: {
        const int a = amount();
        reference::AdjustBrightness(pic, out, a);
        arg = "brightness=" + std::to_string(a);
        break;
    }
    case 1:
        reference::Convolve(pic, out, reference::SharpenKernel());
        arg = "sharpen";
        break;
    case 2:
        reference::NegateImage(pic, out);
        arg = "negate";
        break;
    case 3: {
        const int a = amount();
        reference::AdjustContrast(pic, out, a);
        arg = "contrast=" + std::to_string(a);
        break;
    }
    case 4: {
        const int a = amount();
        reference::AdjustSaturation(pic, out, a);
        arg = "saturation=" + std::to_string(a);
        break;
    }
    case 5:
        reference::Convolve(pic, out, reference::ReliefKernel());
        arg = "relief";
        break;
    case 6: // grey scale once in a while only: it takes the colour for good
        if (rng() % 8 == 0) {
            reference::MakeGreyScale(pic, out);
            arg = "greyscale";
        } else {
            reference::NegateImage(pic, out);
            arg = "negate";
        }
        break;
    case 7:
        reference::Convolve(pic, out, reference::BlurKernel());
        arg = "blur";
        break;
    case 8: {
        const int r = amount(), g = amount(), b = amount();
        reference::BalanceColours(pic, out, r, g, b);
        arg = "balance=" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
        break;
    }
    case 9:
    case 10:
        out = reference::ReferenceTurn(pic, true);
        arg = "turn-right";
        if (rng() % 2 == 0) {
            out = reference::ReferenceTurn(pic, false);
            arg = "turn-left";
        }
        break;
    case 11:
    case 12: {
        const bool vertical = rng() % 2 == 0;
        out = reference::ReferenceFlip(pic, vertical);
        arg = vertical ? "flip-vertical" : "flip-horizontal";
        break;
    }
    default: {
        const int w = std::uniform_int_distribution<int>(60, 140)(rng);
        const int h = std::uniform_int_distribution<int>(60, 140)(rng);
        out = reference::ReferenceResize(pic, w, h);
        arg = "resize=" + std::to_string(w) + "x" + std::to_string(h);
        break;
    }
    }
    pic = std::move(out);
    return arg;
}

} // namespace

// Thousands of operations in one call: the result must be the reference's to the bit,
// and the process must need no more memory than a short call on the same picture.
TEST(BatchSoak, ThousandsOfRandomOperationsMatchTheReferenceInFlatMemory) {
    tt::TempDir dir;
    const std::string input = dir.File("in.bmp");
    TBitmap pic = tt::RandomPicture(100, 80, 11);
    tt::WriteBmpFile(input, pic);
    std::mt19937 rng(2024);
    std::vector<std::string> args{input, dir.File("soak.bmp")};
    std::vector<std::string> shortArgs{input, dir.File("short.bmp")};
    const int steps = kSanitized ? 600 : 2500;
    for (int i = 0; i < steps; ++i) {
        args.push_back(RandomStep(rng, pic));
        if (i < 10) {
            shortArgs.push_back(args.back());
        }
    }
    const Child soak = RunBatchTool(args);
    ASSERT_TRUE(WIFEXITED(soak.status) && WEXITSTATUS(soak.status) == 0);
    const TBitmap result = tt::ReadBmpFile(dir.File("soak.bmp"));
    // The file keeps the fourth byte; the reference carries it the same way.
    EXPECT_TRUE(tt::SamePixels(result, pic));
    std::set<std::uint32_t> colours;
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            colours.insert(reference::Px(pic, x, y) & 0xFFFFFF);
        }
    }
    EXPECT_GT(colours.size(), 16u) << "the walk flattened the picture and proves little";

    const Child brief = RunBatchTool(shortArgs);
    ASSERT_TRUE(WIFEXITED(brief.status) && WEXITSTATUS(brief.status) == 0);
    if (!kSanitized) { // the sanitizers hold freed memory back on purpose
        EXPECT_LT(soak.maxRssKb, brief.maxRssKb + 4096)
            << "peak " << soak.maxRssKb << " KB after " << steps << " operations, "
            << brief.maxRssKb << " KB after 10";
    }
}
