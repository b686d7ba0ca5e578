// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Which instruction set the effects' inner loops use. Each family of kernels (tonal,
// filters, geometry) is compiled for several levels in one binary; the level is found
// from the processor once and every family picks its kernels through a LevelTable, so the
// program runs on any x86-64 (and, with the plain loops, elsewhere). Every level gives the
// same bits.
namespace tonvik::effects {

enum class SimdLevel {
    Baseline, // plain C++ loops
    Avx2,     // AVX2 and FMA
    Avx512,   // AVX-512 F, BW, VL and VBMI
};

constexpr SimdLevel kSimdLevels[] = {SimdLevel::Baseline, SimdLevel::Avx2, SimdLevel::Avx512};

// "baseline", "AVX2", "AVX-512".
const char* SimdLevelName(SimdLevel level);

// The best level this processor supports.
SimdLevel SupportedSimdLevel();

// The best level this processor supports, lowered by LimitSimdLevel.
SimdLevel ActiveSimdLevel();

// Caps the level used from now on (tests and benchmarks run every level the machine has);
// SimdLevel::Avx512 lifts the cap.
void LimitSimdLevel(SimdLevel cap);

// One family's kernels at every level. A level the build or the family lacks (nullptr)
// uses the one below it.
template <class Kernels> class LevelTable {
public:
    LevelTable(const Kernels& baseline, const Kernels* avx2, const Kernels* avx512)
        : levels_{&baseline, avx2, avx512} {}

    const Kernels& At(SimdLevel level) const {
        for (int i = static_cast<int>(level); i > 0; --i) {
            if (levels_[i] != nullptr) {
                return *levels_[i];
            }
        }
        return *levels_[0];
    }

    const Kernels& Active() const { return At(ActiveSimdLevel()); }

private:
    const Kernels* levels_[3];
};

} // namespace tonvik::effects

// The build compiles the x86 kernels (files *_avx2.cpp, *_avx512.cpp) only where the
// compiler has target attributes; TONVIK_X86_KERNELS(k) is k there and nullptr elsewhere.
#ifdef TONVIK_X86_DISPATCH
#define TONVIK_X86_KERNELS(kernels) (kernels)
#else
#define TONVIK_X86_KERNELS(kernels) nullptr
#endif
