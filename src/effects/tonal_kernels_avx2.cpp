#include "effects/simd_level.h"
#include "effects/tonal_kernels.h"

#ifdef TONVIK_X86_DISPATCH

#include <immintrin.h>

#define TONVIK_AVX2 __attribute__((target("avx2,fma")))

namespace tonvik::effects::detail {

namespace {

TONVIK_AVX2 __m256i Load(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

TONVIK_AVX2 void Store(std::uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Each loop handles whole groups of 8 pixels; the few left over go through the plain loop.

TONVIK_AVX2 void AddClamped(std::uint8_t* px, std::size_t count, const int add[3]) {
    std::uint32_t up = 0;
    std::uint32_t down = 0;
    for (int c = 0; c < 3; ++c) {
        if (add[c] > 0) {
            up |= static_cast<std::uint32_t>(add[c]) << (8 * c);
        } else {
            down |= static_cast<std::uint32_t>(-add[c]) << (8 * c);
        }
    }
    const __m256i vUp = _mm256_set1_epi32(static_cast<int>(up));
    const __m256i vDown = _mm256_set1_epi32(static_cast<int>(down));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint8_t* p = px + 4 * i;
        Store(p, _mm256_subs_epu8(_mm256_adds_epu8(Load(p), vUp), vDown));
    }
    BaselineTonalKernels().addClamped(px + 4 * i, count - i, add);
}

TONVIK_AVX2 void Negate(std::uint8_t* px, std::size_t count) {
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint8_t* p = px + 4 * i;
        Store(p, _mm256_xor_si256(Load(p), colour));
    }
    BaselineTonalKernels().negate(px + 4 * i, count - i);
}

// (B + G + R) div 3 of 8 pixels: s * 43691 >> 17 equals s / 3 for every s up to 765.
TONVIK_AVX2 __m256i GreyOf(__m256i p) {
    const __m256i byte = _mm256_set1_epi32(0xFF);
    __m256i s = _mm256_and_si256(p, byte);
    s = _mm256_add_epi32(s, _mm256_and_si256(_mm256_srli_epi32(p, 8), byte));
    s = _mm256_add_epi32(s, _mm256_and_si256(_mm256_srli_epi32(p, 16), byte));
    return _mm256_srli_epi32(_mm256_mullo_epi32(s, _mm256_set1_epi32(43691)), 17);
}

TONVIK_AVX2 void Grey(std::uint8_t* px, std::size_t count) {
    const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint8_t* p = px + 4 * i;
        const __m256i v = Load(p);
        const __m256i g = GreyOf(v);
        const __m256i ggg =
            _mm256_or_si256(g, _mm256_or_si256(_mm256_slli_epi32(g, 8), _mm256_slli_epi32(g, 16)));
        Store(p, _mm256_or_si256(_mm256_and_si256(v, fourth), ggg));
    }
    BaselineTonalKernels().grey(px + 4 * i, count - i);
}

TONVIK_AVX2 __m256i Gather(const std::uint8_t* table, __m256i index) {
    const __m256i v = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), index, 1);
    return _mm256_and_si256(v, _mm256_set1_epi32(0xFF));
}

// The table index (v - g + 255) * 256 + g is v * 256 + (65280 - 255 g): one base per pixel
// plus each channel shifted into the second byte.
TONVIK_AVX2 void Saturate(std::uint8_t* px, std::size_t count, const std::uint8_t* table) {
    const __m256i secondByte = _mm256_set1_epi32(0xFF00);
    const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint8_t* p = px + 4 * i;
        const __m256i v = Load(p);
        const __m256i g = GreyOf(v);
        const __m256i base = _mm256_add_epi32(
            _mm256_sub_epi32(_mm256_set1_epi32(65280), _mm256_slli_epi32(g, 8)), g);
        const __m256i b = Gather(
            table, _mm256_add_epi32(base, _mm256_and_si256(_mm256_slli_epi32(v, 8), secondByte)));
        const __m256i gr = Gather(table, _mm256_add_epi32(base, _mm256_and_si256(v, secondByte)));
        const __m256i r = Gather(
            table, _mm256_add_epi32(base, _mm256_and_si256(_mm256_srli_epi32(v, 8), secondByte)));
        __m256i out = _mm256_or_si256(b, _mm256_slli_epi32(gr, 8));
        out = _mm256_or_si256(out, _mm256_slli_epi32(r, 16));
        Store(p, _mm256_or_si256(out, _mm256_and_si256(v, fourth)));
    }
    BaselineTonalKernels().saturate(px + 4 * i, count - i, table);
}

// A 256-entry lookup from 16-entry byte shuffles. For the lower half, step k shuffles with
// index v - 16k: lanes below 16k see the top bit set and give 0, the others pick entry
// v & 15 of step k's table. Storing each step's table as the XOR with the step before
// makes the accumulated XOR the entry of v's own step. The upper half does the same on
// v - 128, and the top bit of v picks the half.
struct SplitTable {
    __m256i low[8];
    __m256i high[8];
};

TONVIK_AVX2 SplitTable Split(const std::uint8_t* lut) {
    SplitTable t;
    for (int k = 0; k < 8; ++k) {
        alignas(16) std::uint8_t lo[16];
        alignas(16) std::uint8_t hi[16];
        for (int j = 0; j < 16; ++j) {
            lo[j] = lut[16 * k + j] ^ (k > 0 ? lut[16 * (k - 1) + j] : 0);
            hi[j] = lut[128 + 16 * k + j] ^ (k > 0 ? lut[128 + 16 * (k - 1) + j] : 0);
        }
        t.low[k] =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(lo)));
        t.high[k] =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(hi)));
    }
    return t;
}

TONVIK_AVX2 __m256i LookupHalf(const __m256i* steps, __m256i index) {
    const __m256i sixteen = _mm256_set1_epi8(16);
    __m256i r = _mm256_shuffle_epi8(steps[0], index);
    for (int k = 1; k < 8; ++k) {
        index = _mm256_sub_epi8(index, sixteen);
        r = _mm256_xor_si256(r, _mm256_shuffle_epi8(steps[k], index));
    }
    return r;
}

TONVIK_AVX2 void MapShared(std::uint8_t* px, std::size_t count, const std::uint8_t* lut) {
    const SplitTable t = Split(lut);
    const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i topBit = _mm256_set1_epi8(static_cast<char>(0x80));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint8_t* p = px + 4 * i;
        const __m256i v = Load(p);
        const __m256i lo = LookupHalf(t.low, v);
        const __m256i hi = LookupHalf(t.high, _mm256_xor_si256(v, topBit));
        const __m256i r = _mm256_blendv_epi8(lo, hi, v);
        Store(p, _mm256_blendv_epi8(r, v, fourth));
    }
    BaselineTonalKernels().mapShared(px + 4 * i, count - i, lut);
}

} // namespace

const TonalKernels& Avx2TonalKernels() {
    static const TonalKernels kernels{AddClamped, Negate, MapShared, Grey, Saturate};
    return kernels;
}

} // namespace tonvik::effects::detail

#else

namespace tonvik::effects::detail {
const TonalKernels& Avx2TonalKernels() {
    return BaselineTonalKernels();
}
} // namespace tonvik::effects::detail

#endif
