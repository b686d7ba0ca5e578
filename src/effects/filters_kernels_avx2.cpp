// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/filters_kernels.h"

#include <immintrin.h>

#define TONVIK_AVX2 __attribute__((target("avx2,fma")))

namespace tonvik::effects::detail {

namespace {

TONVIK_AVX2 __m256i Load16(const std::int16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

TONVIK_AVX2 void Widen16(const std::uint8_t* src, int count, std::int16_t* out) {
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), _mm256_cvtepu8_epi16(v));
    }
    for (int i = 4 * x; i < 4 * count; ++i) {
        out[i] = src[i];
    }
}

// Four pixels at a time: the fourth bytes dropped by one shuffle, the twelve colour values
// widened to 32 bits and converted.
TONVIK_AVX2 void WidenColours(const std::uint8_t* src, int count, double* out) {
    const __m128i colours = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i bytes = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x)), colours);
        const __m256i first = _mm256_cvtepu8_epi32(bytes);
        const __m128i last = _mm_cvtepu8_epi32(_mm_srli_si128(bytes, 8));
        double* o = out + 3 * x;
        _mm256_storeu_pd(o, _mm256_cvtepi32_pd(_mm256_castsi256_si128(first)));
        _mm256_storeu_pd(o + 4, _mm256_cvtepi32_pd(_mm256_extracti128_si256(first, 1)));
        _mm256_storeu_pd(o + 8, _mm256_cvtepi32_pd(last));
    }
    BaselineFilterKernels().widenColours(src + 4 * x, count - x, out + 3 * x);
}

// Puts the fourth byte of each pixel of `alpha` into the 8 result pixels and stores them.
TONVIK_AVX2 void StoreWithFourth(std::uint8_t* out, __m256i colour, const std::uint8_t* alpha) {
    const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(alpha));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_blendv_epi8(colour, src, fourth));
}

// Two halves of 16 values each, in pixel order, to 32 bytes with unsigned saturation.
TONVIK_AVX2 __m256i PackBytes(__m256i first, __m256i second) {
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
}

TONVIK_AVX2 __m256i BlurSum(const std::int16_t* up, const std::int16_t* mid,
                            const std::int16_t* down, int k) {
    __m256i s = _mm256_add_epi16(Load16(up + k - 4), Load16(up + k));
    s = _mm256_add_epi16(s, Load16(up + k + 4));
    s = _mm256_add_epi16(s, Load16(mid + k - 4));
    s = _mm256_add_epi16(s, Load16(mid + k));
    s = _mm256_add_epi16(s, Load16(mid + k + 4));
    s = _mm256_add_epi16(s, Load16(down + k - 4));
    s = _mm256_add_epi16(s, Load16(down + k));
    s = _mm256_add_epi16(s, Load16(down + k + 4));
    // s * 7282 >> 16 equals s / 9 for every sum up to 9 * 255.
    return _mm256_mulhi_epu16(s, _mm256_set1_epi16(7282));
}

TONVIK_AVX2 void BlurRow(const std::int16_t* up, const std::int16_t* mid, const std::int16_t* down,
                         int width, const std::uint8_t* alpha, std::uint8_t* out) {
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const int k = 4 * x;
        const __m256i r = PackBytes(BlurSum(up, mid, down, k), BlurSum(up, mid, down, k + 16));
        StoreWithFourth(out + k, r, alpha + k);
    }
    BaselineFilterKernels().blurRow(up + 4 * x, mid + 4 * x, down + 4 * x, width - x, alpha + 4 * x,
                                    out + 4 * x);
}

TONVIK_AVX2 __m256i ReliefSum(const std::int16_t* up, const std::int16_t* mid,
                              const std::int16_t* down, int k) {
    __m256i s = _mm256_add_epi16(Load16(up + k - 4), Load16(up + k));
    s = _mm256_add_epi16(s, Load16(mid + k - 4));
    s = _mm256_add_epi16(s, Load16(mid + k));
    s = _mm256_sub_epi16(s, Load16(mid + k + 4));
    s = _mm256_sub_epi16(s, Load16(down + k));
    return _mm256_sub_epi16(s, Load16(down + k + 4));
}

TONVIK_AVX2 void ReliefRow(const std::int16_t* up, const std::int16_t* mid,
                           const std::int16_t* down, int width, const std::uint8_t* alpha,
                           std::uint8_t* out) {
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const int k = 4 * x;
        // The saturating pack is the limit to 0..255.
        const __m256i r = PackBytes(ReliefSum(up, mid, down, k), ReliefSum(up, mid, down, k + 16));
        StoreWithFourth(out + k, r, alpha + k);
    }
    BaselineFilterKernels().reliefRow(up + 4 * x, mid + 4 * x, down + 4 * x, width - x,
                                      alpha + 4 * x, out + 4 * x);
}

// Four colour values (of the 3 per pixel): the fused chain, truncated to int32. Truncating
// before limiting gives the same numbers once the packs below saturate to 0..255.
TONVIK_AVX2 __m128i SharpenFour(const double* up, const double* mid, const double* down, int k) {
    const __m256d side = _mm256_set1_pd(kSharpenSide);
    __m256d s = _mm256_mul_pd(side, _mm256_loadu_pd(mid + k - 3));
    s = _mm256_fmadd_pd(side, _mm256_loadu_pd(up + k), s);
    s = _mm256_fmadd_pd(_mm256_set1_pd(kSharpenCentre), _mm256_loadu_pd(mid + k), s);
    s = _mm256_fmadd_pd(side, _mm256_loadu_pd(down + k), s);
    s = _mm256_fmadd_pd(side, _mm256_loadu_pd(mid + k + 3), s);
    return _mm256_cvttpd_epi32(s);
}

// Four pixels at a time: twelve values narrowed with saturation to bytes, spread back to 4
// bytes per pixel, the fourth byte taken from the source.
TONVIK_AVX2 void SharpenRow(const double* up, const double* mid, const double* down, int width,
                            const std::uint8_t* alpha, std::uint8_t* out) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const int k = 3 * x;
        const __m128i first =
            _mm_packs_epi32(SharpenFour(up, mid, down, k), SharpenFour(up, mid, down, k + 4));
        const __m128i last =
            _mm_packs_epi32(SharpenFour(up, mid, down, k + 8), _mm_setzero_si128());
        const __m128i colours = _mm_shuffle_epi8(_mm_packus_epi16(first, last), spread);
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + 4 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x),
                         _mm_or_si128(colours, _mm_and_si128(src, fourth)));
    }
    BaselineFilterKernels().sharpenRow(up + 3 * x, mid + 3 * x, down + 3 * x, width - x,
                                       alpha + 4 * x, out + 4 * x);
}

} // namespace

const FilterKernels& Avx2FilterKernels() {
    static const FilterKernels kernels{Widen16, WidenColours, BlurRow, ReliefRow, SharpenRow};
    return kernels;
}

} // namespace tonvik::effects::detail
