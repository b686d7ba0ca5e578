// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <functional>

#include "effects/filters.h"
#include "effects/geometry.h"
#include "effects/tonal.h"
#include "support/pictures.h"
#include "system/parallel.h"

using namespace tonvik;
using tonvik::testing::RandomPicture;
using tonvik::testing::Snap;
using tonvik::testing::Snapshot;

namespace {

// Large enough for every split to give several bands: many filter strips, many runs of
// pixels for the tonal kernels, many turn strips.
Snapshot RunOn(int threads, const std::function<void(TBitmap&, TBitmap&)>& op) {
    // The thread count outlives this call, so it is put back before returning; otherwise later
    // runs would inherit it.
    const int saved = WorkerThreads();
    SetWorkerThreads(threads);
    TBitmap work = RandomPicture(1001, 403, 7);
    TBitmap scratch;
    op(work, scratch);
    SetWorkerThreads(saved);
    // Only `work` is compared, so an effect that uses the scratch picture must still leave its
    // result in `work`.
    return Snap(work);
}

TEST(ThreadsTest, EveryThreadCountGivesTheSameBits) {
    // Effects that work in place ignore the second picture, which lets one signature serve them
    // all.
    const std::pair<const char*, std::function<void(TBitmap&, TBitmap&)>> ops[] = {
        {"sharpen", [](TBitmap& w, TBitmap& s) { effects::SharpenImage(w, s); }},
        {"blur", [](TBitmap& w, TBitmap& s) { effects::BlurImage(w, s); }},
        {"saturation", [](TBitmap& w, TBitmap&) { effects::AdjustSaturation(w, 37); }},
        {"negate", [](TBitmap& w, TBitmap&) { effects::NegateImage(w); }},
        {"turn right", [](TBitmap& w, TBitmap& s) { effects::TurnImage(w, s, true); }},
        {"turn left", [](TBitmap& w, TBitmap& s) { effects::TurnImage(w, s, false); }},
    };
    for (const auto& [name, op] : ops) {
        // The run on one thread is the yardstick. Neither 1001 columns nor 403 rows divide by 2 or
        // 5, so the other runs cannot share them out equally.
        const Snapshot one = RunOn(1, op);
        EXPECT_EQ(RunOn(2, op), one) << name;
        EXPECT_EQ(RunOn(5, op), one) << name;
    }
}

} // namespace
