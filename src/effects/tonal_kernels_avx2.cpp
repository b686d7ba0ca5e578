// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/tonal_kernels.h"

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

TONVIK_AVX2 void Shift(std::uint8_t* px, std::size_t count, const ChannelShift& s) {
    std::uint32_t up = 0;
    std::uint32_t down = 0;
    for (int c = 0; c < 3; ++c) {
        if (s.add[c] > 0) {
            up |= static_cast<std::uint32_t>(s.add[c]) << (8 * c);
        } else {
            down |= static_cast<std::uint32_t>(-s.add[c]) << (8 * c);
        }
    }
    const __m256i vUp = _mm256_set1_epi32(static_cast<int>(up));
    const __m256i vDown = _mm256_set1_epi32(static_cast<int>(down));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint8_t* p = px + 4 * i;
        Store(p, _mm256_subs_epu8(_mm256_adds_epu8(Load(p), vUp), vDown));
    }
    BaselineTonalKernels().shift(px + 4 * i, count - i, s);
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

// (B + G + R) div 3 of 8 pixels, one per 32-bit lane. The byte pairs are summed by
// multiply-adds with weights 1, 1, 1, 0; then s * 21846 >> 16 equals s / 3 for every s up
// to 765.
TONVIK_AVX2 __m256i GreyOf(__m256i p) {
    const __m256i sums = _mm256_madd_epi16(_mm256_maddubs_epi16(p, _mm256_set1_epi32(0x00010101)),
                                           _mm256_set1_epi16(1));
    return _mm256_mulhi_epu16(sums, _mm256_set1_epi32(21846));
}

TONVIK_AVX2 void Grey(std::uint8_t* px, std::size_t count) {
    const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // Copies the low byte of each lane into the three colour bytes.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, -1, 4, 4, 4, -1, 8, 8, 8, -1, 12, 12, 12, -1,
                                            0, 0, 0, -1, 4, 4, 4, -1, 8, 8, 8, -1, 12, 12, 12, -1);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint8_t* p = px + 4 * i;
        const __m256i v = Load(p);
        const __m256i ggg = _mm256_shuffle_epi8(GreyOf(v), spread);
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
TONVIK_AVX2 void SaturateLookup(std::uint8_t* px, std::size_t count, const std::uint8_t* table) {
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
    BaselineTonalKernels().saturate(px + 4 * i, count - i, table, nullptr);
}

// The form of the line, and its evaluation on eight 32-bit lanes holding values of
// -255..255. The slope fits 16 bits, so a 16-bit multiply-add forms m x (the upper half of
// each lane of `m` is 0).
struct Line {
    __m256i m, b, shift;
};

TONVIK_AVX2 Line LineOf(const LinearForm& f) {
    return {_mm256_set1_epi32(f.m & 0xFFFF), _mm256_set1_epi32(f.b), _mm256_set1_epi32(f.shift)};
}

TONVIK_AVX2 __m256i Evaluate(const Line& line, __m256i x) {
    return _mm256_srav_epi32(_mm256_add_epi32(_mm256_madd_epi16(x, line.m), line.b), line.shift);
}

// g + form(v - g) per channel; the saturating packs limit to 0..255 and leave the four
// planes of each 128-bit lane as B0-3, G0-3, R0-3, fourth 0-3, which one shuffle interleaves.
TONVIK_AVX2 void SaturateLinear(std::uint8_t* px, std::size_t count, const std::uint8_t* table,
                                const LinearForm& form) {
    const Line line = LineOf(form);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i interleave =
        _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9,
                         13, 2, 6, 10, 14, 3, 7, 11, 15);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint8_t* p = px + 4 * i;
        const __m256i v = Load(p);
        const __m256i g = GreyOf(v);
        __m256i out[3];
        for (int c = 0; c < 3; ++c) {
            const __m256i channel = _mm256_and_si256(_mm256_srli_epi32(v, 8 * c), byte);
            out[c] = _mm256_add_epi32(Evaluate(line, _mm256_sub_epi32(channel, g)), g);
        }
        const __m256i bg = _mm256_packs_epi32(out[0], out[1]);
        const __m256i ra = _mm256_packs_epi32(out[2], _mm256_srli_epi32(v, 24));
        Store(p, _mm256_shuffle_epi8(_mm256_packus_epi16(bg, ra), interleave));
    }
    BaselineTonalKernels().saturate(px + 4 * i, count - i, table, nullptr);
}

TONVIK_AVX2 void Saturate(std::uint8_t* px, std::size_t count, const std::uint8_t* table,
                          const LinearForm* form) {
    if (form != nullptr) {
        SaturateLinear(px, count, table, *form);
    } else {
        SaturateLookup(px, count, table);
    }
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

TONVIK_AVX2 void MapLookup(std::uint8_t* px, std::size_t count, const std::uint8_t* lut) {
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
    BaselineTonalKernels().mapShared(px + 4 * i, count - i, lut, nullptr);
}

// limit(form(v)) on every byte: widened to 32-bit lanes, narrowed back with saturating
// packs, and put back in order by one permute.
TONVIK_AVX2 void MapLinear(std::uint8_t* px, std::size_t count, const std::uint8_t* lut,
                           const LinearForm& form) {
    const Line line = LineOf(form);
    const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint8_t* p = px + 4 * i;
        __m256i y[4];
        for (int q = 0; q < 4; ++q) {
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8 * q));
            y[q] = Evaluate(line, _mm256_cvtepu8_epi32(bytes));
        }
        // Per 128-bit lane: quarters 0 and 1, then 2 and 3, each half of its pixels.
        const __m256i packed =
            _mm256_packus_epi16(_mm256_packs_epi32(y[0], y[1]), _mm256_packs_epi32(y[2], y[3]));
        const __m256i r = _mm256_permutevar8x32_epi32(packed, order);
        Store(p, _mm256_blendv_epi8(r, Load(p), fourth));
    }
    BaselineTonalKernels().mapShared(px + 4 * i, count - i, lut, nullptr);
}

TONVIK_AVX2 void MapShared(std::uint8_t* px, std::size_t count, const std::uint8_t* lut,
                           const LinearForm* form) {
    if (form != nullptr) {
        MapLinear(px, count, lut, *form);
    } else {
        MapLookup(px, count, lut);
    }
}

} // namespace

const TonalKernels& Avx2TonalKernels() {
    static const TonalKernels kernels{Shift, Negate, MapShared, Grey, Saturate};
    return kernels;
}

} // namespace tonvik::effects::detail
