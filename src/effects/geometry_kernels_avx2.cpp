// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <immintrin.h>

#include "effects/geometry_kernels.h"

#define TONVIK_AVX2 __attribute__((target("avx2")))

namespace tonvik::effects::detail {

namespace {

TONVIK_AVX2 void MirrorRow(const std::uint32_t* in, std::uint32_t* out, int width) {
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + width - x - 4),
                         _mm_shuffle_epi32(a, _MM_SHUFFLE(0, 1, 2, 3)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + width - x - 8),
                         _mm_shuffle_epi32(b, _MM_SHUFFLE(0, 1, 2, 3)));
    }
    for (; x < width; ++x) {
        out[width - 1 - x] = in[x];
    }
}

// The 4 x 4 block whose top-left source pixel is (x, y), as four 4-pixel transposes.
TONVIK_AVX2 void TurnBlock(const QuarterTurn& turn, int x, int y) {
    const bool right = turn.right;
    auto load = [&](int row) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(turn.src.Row(row) + x));
    };
    // Turning right the result rows run bottom to top through the source rows.
    const __m128i r0 = load(right ? y + 3 : y);
    const __m128i r1 = load(right ? y + 2 : y + 1);
    const __m128i r2 = load(right ? y + 1 : y + 2);
    const __m128i r3 = load(right ? y : y + 3);
    const __m128i t0 = _mm_unpacklo_epi32(r0, r1);
    const __m128i t1 = _mm_unpacklo_epi32(r2, r3);
    const __m128i t2 = _mm_unpackhi_epi32(r0, r1);
    const __m128i t3 = _mm_unpackhi_epi32(r2, r3);
    const __m128i columns[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                                _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
    for (int i = 0; i < 4; ++i) {
        std::uint32_t* out = turn.Target(x + i, right ? y + 3 : y);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), columns[i]);
    }
}

TONVIK_AVX2 void TurnStrip(const QuarterTurn& turn, int x0, int x1) {
    const int fullRows = turn.height & ~3;
    for (int y = 0; y < fullRows; y += 4) {
        for (int x = x0; x < x1; x += 4) {
            TurnBlock(turn, x, y);
        }
    }
    turn.Rect(x0, x1, fullRows, turn.height);
}

// Eight pixels per gather. Each group's indices are read before its pixels are stored,
// so the table may be the row being written.
TONVIK_AVX2 void SampleRow(const std::uint32_t* src, const std::uint32_t* table, std::uint32_t* dst,
                           int count) {
    const auto* base = reinterpret_cast<const int*>(src);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_i32gather_epi32(base, index, 4));
    }
    for (; i < count; ++i) {
        dst[i] = src[table[i]];
    }
}

} // namespace

const GeometryKernels& Avx2GeometryKernels() {
    static const GeometryKernels kernels{MirrorRow, TurnStrip, SampleRow};
    return kernels;
}

} // namespace tonvik::effects::detail
