// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <benchmark/benchmark.h>

#include "effects/simd_level.h"

// Our effects at each instruction-set level (the benchmark's argument: 0 plain loops,
// 1 AVX2, 2 AVX-512), so one run shows what each level gains.
namespace tonvik::bench {

// Sets the level for the benchmark, or marks it skipped where the processor lacks it.
inline bool UseLevel(benchmark::State& state) {
    const auto level = static_cast<effects::SimdLevel>(state.range(0));
    if (level > effects::SupportedSimdLevel()) {
        state.SkipWithError("not available on this processor");
        return false;
    }
    effects::LimitSimdLevel(level);
    return true;
}

// Every level, highest first.
inline void AllLevels(benchmark::internal::Benchmark* b) {
    b->ArgName("simd")->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
}

} // namespace tonvik::bench
