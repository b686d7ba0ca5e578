#pragma once

#include <cstdint>

// Nearest-pixel sampling along one axis: new index i takes the source index
// floor(i x ratio), where ratio = from / to rounded to single precision.
namespace tonvik::effects {

class NearestSampler {
public:
    NearestSampler(int from, int to);

    // The source index of new index i.
    int Source(int i) const;

    // Writes `to` pixels sampled from `src` (a row of `from` pixels).
    void SampleRow(const std::uint32_t* src, std::uint32_t* dst) const;

private:
    // The single-precision ratio is m x 2^e with m a 24-bit whole number, so
    // i x ratio = (i x step) >> shift exactly, in integers.
    std::uint64_t step_ = 0;
    int shift_ = 0;
    int from_;
    int to_;
    // New indices below this map inside the source; above it a ratio rounded up (possible
    // only past 2^24 new pixels) would step past the last source pixel, which they take.
    int inside_;
};

} // namespace tonvik::effects
