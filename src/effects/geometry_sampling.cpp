#include "effects/geometry_sampling.h"

#include <algorithm>
#include <cmath>

#include "effects/simd_level.h"

namespace tonvik::effects {

NearestSampler::NearestSampler(int from, int to)
    : ratio_(static_cast<float>(static_cast<double>(from) / to)), last_(from - 1), to_(to) {}

int NearestSampler::Source(int i) const {
    return static_cast<int>(std::min(std::floor(i * ratio_), static_cast<double>(last_)));
}

void NearestSampler::FillTable(std::uint32_t* table) const {
    for (int i = 0; i < to_; ++i) {
        table[i] = static_cast<std::uint32_t>(Source(i));
    }
}

void SampleRow(const std::uint32_t* src, const std::uint32_t* table, std::uint32_t* dst,
               int count) {
#ifdef TONVIK_X86_DISPATCH
    if (ActiveSimdLevel() >= SimdLevel::Avx2) {
        detail::SampleRowAvx2(src, table, dst, count);
        return;
    }
#endif
    for (int i = 0; i < count; ++i) {
        dst[i] = src[table[i]];
    }
}

} // namespace tonvik::effects
