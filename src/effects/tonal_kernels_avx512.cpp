// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/tonal_kernels.h"

// GCC 12's AVX-512 intrinsics begin their results from an undefined value, which its flow
// analysis then reports as uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#define TONVIK_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))

namespace tonvik::effects::detail {

namespace {

// A 256-entry lookup of 16 pixels: two 128-entry byte permutes, the top bit of each byte
// picking between them; the fourth byte of every pixel is taken back from the input.
TONVIK_AVX512 void MapShared(std::uint8_t* px, std::size_t count, const std::uint8_t* lut,
                             const LinearForm*) {
    const __m512i t0 = _mm512_loadu_si512(lut);
    const __m512i t1 = _mm512_loadu_si512(lut + 64);
    const __m512i t2 = _mm512_loadu_si512(lut + 128);
    const __m512i t3 = _mm512_loadu_si512(lut + 192);
    const __mmask64 colour = 0x7777777777777777ULL;
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        std::uint8_t* p = px + 4 * i;
        const __m512i v = _mm512_loadu_si512(p);
        const __m512i lo = _mm512_permutex2var_epi8(t0, v, t1);
        const __m512i hi = _mm512_permutex2var_epi8(t2, v, t3);
        const __m512i r = _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), lo, hi);
        _mm512_storeu_si512(p, _mm512_mask_blend_epi8(colour, v, r));
    }
    BaselineTonalKernels().mapShared(px + 4 * i, count - i, lut, nullptr);
}

} // namespace

const TonalKernels& Avx512TonalKernels() {
    static const TonalKernels kernels = [] {
        TonalKernels k = Avx2TonalKernels();
        k.mapShared = MapShared;
        return k;
    }();
    return kernels;
}

} // namespace tonvik::effects::detail
