// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/simd_level.h"

#include <algorithm>
#include <atomic>

namespace tonvik::effects {

namespace {

SimdLevel Detect() {
#ifdef TONVIK_X86_DISPATCH
    __builtin_cpu_init();
    // The Avx512 kernels count on all five features together; a processor that lacks one, such as
    // VBMI, falls through to the AVX2 test.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
        __builtin_cpu_supports("fma")) {
        return SimdLevel::Avx512;
    }
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
        return SimdLevel::Avx2;
    }
#endif
    return SimdLevel::Baseline;
}

// Starting at the highest level means no cap until LimitSimdLevel lowers it.
std::atomic<SimdLevel> g_cap{SimdLevel::Avx512};

} // namespace

SimdLevel SupportedSimdLevel() {
    static const SimdLevel level = Detect();
    return level;
}

SimdLevel ActiveSimdLevel() {
    // The smaller value is the lower level because SimdLevel is declared in ascending order; an
    // AVX2 processor under the Avx512 cap still gets Avx2.
    return std::min(SupportedSimdLevel(), g_cap.load());
}

void LimitSimdLevel(SimdLevel cap) {
    g_cap.store(cap);
}

const char* SimdLevelName(SimdLevel level) {
    switch (level) {
    case SimdLevel::Avx512:
        return "AVX-512";
    case SimdLevel::Avx2:
        return "AVX2";
    case SimdLevel::Baseline:
        break;
    }
    return "baseline";
}

} // namespace tonvik::effects
