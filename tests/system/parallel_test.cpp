// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace tonvik;

namespace {

class ParallelTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = WorkerThreads(); }
    void TearDown() override { SetWorkerThreads(saved_); }

private:
    int saved_ = 1;
};

// Each index once, in bands of the grain, whatever the number of threads.
TEST_F(ParallelTest, EveryIndexIsVisitedOnceInBandsOfTheGrain) {
    for (int threads : {1, 2, 5}) {
        SetWorkerThreads(threads);
        for (const auto& band : {std::pair{0, 1}, std::pair{1, 1}, std::pair{7, 3},
                                 std::pair{1000, 16}, std::pair{5, 100}, std::pair{64, 0}}) {
            const int count = band.first; // plain names: the lambda below captures them
            const int grain = band.second;
            std::vector<std::atomic<int>> seen(count);
            std::atomic<int> badBands{0};
            ParallelFor(count, grain, [&](int begin, int end) {
                if (begin % std::max(grain, 1) != 0 || end <= begin || end > count) {
                    ++badBands;
                }
                for (int i = begin; i < end; ++i) {
                    ++seen[i];
                }
            });
            EXPECT_EQ(badBands.load(), 0);
            for (int i = 0; i < count; ++i) {
                ASSERT_EQ(seen[i].load(), 1) << threads << " threads, " << count << "/" << grain;
            }
        }
    }
}

// A call from inside a band, and calls from several threads at once, still finish with
// every index done: the pool is taken by one job at a time, the others run alone.
TEST_F(ParallelTest, NestedAndConcurrentCallsFinish) {
    SetWorkerThreads(4);
    std::atomic<int> total{0};
    ParallelFor(8, 1, [&](int, int) {
        ParallelFor(10, 2, [&](int begin, int end) { total += end - begin; });
    });
    EXPECT_EQ(total.load(), 80);

    std::atomic<long> sum{0};
    std::vector<std::thread> callers;
    callers.reserve(4);
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                ParallelFor(100, 7, [&](int begin, int end) { sum += end - begin; });
            }
        });
    }
    for (std::thread& t : callers) {
        t.join();
    }
    EXPECT_EQ(sum.load(), 4L * 50 * 100);
}

} // namespace
