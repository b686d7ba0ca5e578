#include "effects/geometry_sampling.h"

#include <algorithm>
#include <cmath>

namespace tonvik::effects {

NearestSampler::NearestSampler(int from, int to) : from_(from), to_(to), inside_(to) {
    const float ratio = static_cast<float>(static_cast<double>(from) / to);
    int exponent = 0;
    const float fraction = std::frexp(ratio, &exponent); // ratio = fraction x 2^exponent
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
    const int e = exponent - 24;
    step_ = e >= 0 ? mantissa << e : mantissa;
    shift_ = e >= 0 ? 0 : -e;
    while (inside_ > 0 && ((inside_ - 1) * step_ >> shift_) >= static_cast<std::uint64_t>(from)) {
        --inside_;
    }
}

int NearestSampler::Source(int i) const {
    return i < inside_ ? static_cast<int>(i * step_ >> shift_) : from_ - 1;
}

void NearestSampler::SampleRow(const std::uint32_t* src, std::uint32_t* dst) const {
    std::uint64_t position = 0;
    for (int i = 0; i < inside_; ++i, position += step_) {
        dst[i] = src[position >> shift_];
    }
    std::fill(dst + inside_, dst + to_, src[from_ - 1]);
}

} // namespace tonvik::effects
