#pragma once

// Which instruction set the effects' inner loops use. The fast kernels are compiled for
// several levels in one binary and picked at run time from what the processor offers, so
// the program runs on any x86-64 (and, with the plain loops, elsewhere). Every level gives
// the same bits.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define TONVIK_X86_DISPATCH 1
#endif

namespace tonvik::effects {

enum class SimdLevel {
    Baseline, // plain C++ loops
    Avx2,     // AVX2 and FMA
    Avx512,   // AVX-512 F, BW, VL and VBMI
};

// The best level this processor supports, lowered by LimitSimdLevel.
SimdLevel ActiveSimdLevel();

// The best level this processor supports.
SimdLevel SupportedSimdLevel();

// Caps the level used from now on (tests run every kernel the machine can run).
void LimitSimdLevel(SimdLevel cap);

} // namespace tonvik::effects
