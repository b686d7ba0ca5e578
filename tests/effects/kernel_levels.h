// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdio>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/bitmap.h"
#include "effects/simd_level.h"

// Runs the effects at every instruction-set level this machine offers, and describes where
// two pictures first differ.
namespace tonvik::effects {

// How gtest shows a level in its messages.
inline void PrintTo(SimdLevel level, std::ostream* out) {
    *out << SimdLevelName(level);
}

} // namespace tonvik::effects

namespace tonvik::testing {

// A test fixture run once per instruction-set level: each test of a suite declared with
// TEST_P runs at Baseline, Avx2 and Avx512, with the effects capped at that level, and a
// level this processor lacks is reported as skipped by name. Declare the suite with `class Suite :
// public AtEveryLevel {};` and TONVIK_AT_EVERY_LEVEL(Suite).
class AtEveryLevel : public ::testing::TestWithParam<effects::SimdLevel> {
protected:
    void SetUp() override {
        if (GetParam() > effects::SupportedSimdLevel()) {
            GTEST_SKIP() << effects::SimdLevelName(GetParam())
                         << " is not available on this processor";
        }
        effects::LimitSimdLevel(GetParam());
    }
    void TearDown() override { effects::LimitSimdLevel(effects::SimdLevel::Avx512); }

    // The level of this run.
    static effects::SimdLevel Level() { return GetParam(); }
    // Whether this run is at the best level the processor has.
    static bool AtBestLevel() { return GetParam() == effects::SupportedSimdLevel(); }
};

inline std::string LevelParamName(const ::testing::TestParamInfo<effects::SimdLevel>& info) {
    switch (info.param) {
    case effects::SimdLevel::Avx512:
        return "Avx512";
    case effects::SimdLevel::Avx2:
        return "Avx2";
    case effects::SimdLevel::Baseline:
        break;
    }
    return "Baseline";
}

// Empty when both pictures hold the same size, format and bytes; otherwise where they first
// differ.
inline std::string FirstDifference(const TBitmap& got, const TBitmap& want) {
    if (got.Width() != want.Width() || got.Height() != want.Height() ||
        got.GetPixelFormat() != want.GetPixelFormat()) {
        return "size or format differs";
    }
    const int bytes = got.Width() * BitsPerPixel(got.GetPixelFormat()) / 8;
    for (int y = 0; y < got.Height(); ++y) {
        for (int i = 0; i < bytes; ++i) {
            if (got.ScanLine(y)[i] != want.ScanLine(y)[i]) {
                char text[96];
                std::snprintf(text, sizeof text, "byte %d of row %d: %d, expected %d", i, y,
                              got.ScanLine(y)[i], want.ScanLine(y)[i]);
                return text;
            }
        }
    }
    return {};
}

} // namespace tonvik::testing

#define TONVIK_AT_EVERY_LEVEL(Suite)                                                               \
    INSTANTIATE_TEST_SUITE_P(Simd, Suite, ::testing::ValuesIn(tonvik::effects::kSimdLevels),       \
                             tonvik::testing::LevelParamName)
