#include "effects/geometry_sampling.h"
#include "effects/simd_level.h"

#ifdef TONVIK_X86_DISPATCH

#include <immintrin.h>

namespace tonvik::effects::detail {

// Eight pixels per gather. Each group's indices are read before its pixels are stored,
// so the table may be the row being written.
__attribute__((target("avx2"))) void
SampleRowAvx2(const std::uint32_t* src, const std::uint32_t* table, std::uint32_t* dst, int count) {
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

} // namespace tonvik::effects::detail

#endif
