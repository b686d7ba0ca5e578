#include "effects/filters_kernels.h"
#include "effects/simd_level.h"

#ifdef TONVIK_X86_DISPATCH

#include <immintrin.h>

#define TONVIK_AVX2 __attribute__((target("avx2,fma")))

namespace tonvik::effects::detail {

namespace {

TONVIK_AVX2 __m256i Load16(const std::int16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Copies the pixels next to the row's ends into the padding.
template <class T> void Pad(int width, T* padded) {
    for (int c = 0; c < 4; ++c) {
        padded[c - 4] = padded[c];
        padded[4 * width + c] = padded[4 * (width - 1) + c];
    }
}

TONVIK_AVX2 void Widen16(const std::uint8_t* src, int width, std::int16_t* padded) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(padded + 4 * x), _mm256_cvtepu8_epi16(v));
    }
    for (int i = 4 * x; i < 4 * width; ++i) {
        padded[i] = src[i];
    }
    Pad(width, padded);
}

TONVIK_AVX2 void Widen64(const std::uint8_t* src, int width, double* padded) {
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 4 * x));
        const __m256i ints = _mm256_cvtepu8_epi32(bytes);
        _mm256_storeu_pd(padded + 4 * x, _mm256_cvtepi32_pd(_mm256_castsi256_si128(ints)));
        _mm256_storeu_pd(padded + 4 * x + 4, _mm256_cvtepi32_pd(_mm256_extracti128_si256(ints, 1)));
    }
    for (int i = 4 * x; i < 4 * width; ++i) {
        padded[i] = src[i];
    }
    Pad(width, padded);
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

// One pixel's four values: the fused chain, limited, truncated to int32.
TONVIK_AVX2 __m128i SharpenPixel(const double* up, const double* mid, const double* down, int k) {
    const __m256d side = _mm256_set1_pd(kSharpenSide);
    __m256d s = _mm256_mul_pd(side, _mm256_loadu_pd(mid + k - 4));
    s = _mm256_fmadd_pd(side, _mm256_loadu_pd(up + k), s);
    s = _mm256_fmadd_pd(_mm256_set1_pd(kSharpenCentre), _mm256_loadu_pd(mid + k), s);
    s = _mm256_fmadd_pd(side, _mm256_loadu_pd(down + k), s);
    s = _mm256_fmadd_pd(side, _mm256_loadu_pd(mid + k + 4), s);
    s = _mm256_min_pd(_mm256_max_pd(s, _mm256_setzero_pd()), _mm256_set1_pd(255.0));
    return _mm256_cvttpd_epi32(s);
}

TONVIK_AVX2 void SharpenRow(const double* up, const double* mid, const double* down, int width,
                            const std::uint8_t* alpha, std::uint8_t* out) {
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const int k = 4 * x;
        __m256i half[2];
        for (int h = 0; h < 2; ++h) {
            const int kh = k + 16 * h;
            const __m256i p01 = _mm256_setr_m128i(SharpenPixel(up, mid, down, kh),
                                                  SharpenPixel(up, mid, down, kh + 4));
            const __m256i p23 = _mm256_setr_m128i(SharpenPixel(up, mid, down, kh + 8),
                                                  SharpenPixel(up, mid, down, kh + 12));
            // packs works per 128-bit lane: pixels 0, 2 | 1, 3; the permute restores order.
            half[h] = _mm256_permute4x64_epi64(_mm256_packs_epi32(p01, p23), 0xD8);
        }
        StoreWithFourth(out + k, PackBytes(half[0], half[1]), alpha + k);
    }
    BaselineFilterKernels().sharpenRow(up + 4 * x, mid + 4 * x, down + 4 * x, width - x,
                                       alpha + 4 * x, out + 4 * x);
}

} // namespace

const FilterKernels& Avx2FilterKernels() {
    static const FilterKernels kernels{Widen16, Widen64, BlurRow, ReliefRow, SharpenRow};
    return kernels;
}

} // namespace tonvik::effects::detail

#else

namespace tonvik::effects::detail {
const FilterKernels& Avx2FilterKernels() {
    return BaselineFilterKernels();
}
} // namespace tonvik::effects::detail

#endif
