#include "effects/filters_kernels.h"

#include <cmath>

#include "effects/simd_level.h"

namespace tonvik::effects::detail {

namespace {

template <class T> void Widen(const std::uint8_t* src, int width, T* padded) {
    for (int i = 0; i < 4 * width; ++i) {
        padded[i] = static_cast<T>(src[i]);
    }
    for (int c = 0; c < 4; ++c) {
        padded[c - 4] = padded[c];
        padded[4 * width + c] = padded[4 * (width - 1) + c];
    }
}

void Widen16(const std::uint8_t* src, int width, std::int16_t* padded) {
    Widen(src, width, padded);
}
void Widen64(const std::uint8_t* src, int width, double* padded) {
    Widen(src, width, padded);
}

std::uint8_t Clamp255(int n) {
    return static_cast<std::uint8_t>(n < 0 ? 0 : (n > 255 ? 255 : n));
}

// The mean of the nine: the sums are whole numbers and S = 9, and the quotient rounded to
// double never crosses a whole number, so the integer quotient is the same.
void BlurRow(const std::int16_t* up, const std::int16_t* mid, const std::int16_t* down, int width,
             const std::uint8_t* alpha, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 3; ++c) {
            const int k = 4 * x + c;
            const int sum = up[k - 4] + up[k] + up[k + 4] + mid[k - 4] + mid[k] + mid[k + 4] +
                            down[k - 4] + down[k] + down[k + 4];
            out[k] = static_cast<std::uint8_t>(sum / 9);
        }
        out[4 * x + 3] = alpha[4 * x + 3];
    }
}

// Weights 1 and -1 with S = 1: whole-number sums, limited.
void ReliefRow(const std::int16_t* up, const std::int16_t* mid, const std::int16_t* down, int width,
               const std::uint8_t* alpha, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 3; ++c) {
            const int k = 4 * x + c;
            const int sum =
                up[k - 4] + up[k] + mid[k - 4] + mid[k] - mid[k + 4] - down[k] - down[k + 4];
            out[k] = Clamp255(sum);
        }
        out[4 * x + 3] = alpha[4 * x + 3];
    }
}

// Every partial sum of the weights times whole channel values is a multiple of 2^-55
// below 2^9, so each extended-precision step is exact and only the rounding to double
// remains: one fused multiply-add per step, in the order left, upper, centre, lower, right.
// The weights sum to exactly 1, so the division changes nothing.
void SharpenRow(const double* up, const double* mid, const double* down, int width,
                const std::uint8_t* alpha, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 3; ++c) {
            const int k = 4 * x + c;
            double s = kSharpenSide * mid[k - 4];
            s = std::fma(kSharpenSide, up[k], s);
            s = std::fma(kSharpenCentre, mid[k], s);
            s = std::fma(kSharpenSide, down[k], s);
            s = std::fma(kSharpenSide, mid[k + 4], s);
            s = s > 255.0 ? 255.0 : (s < 0.0 ? 0.0 : s);
            out[k] = static_cast<std::uint8_t>(s);
        }
        out[4 * x + 3] = alpha[4 * x + 3];
    }
}

} // namespace

const FilterKernels& BaselineFilterKernels() {
    static const FilterKernels kernels{Widen16, Widen64, BlurRow, ReliefRow, SharpenRow};
    return kernels;
}

const FilterKernels& ActiveFilterKernels() {
    switch (ActiveSimdLevel()) {
    case SimdLevel::Avx512:
        return Avx512FilterKernels();
    case SimdLevel::Avx2:
        return Avx2FilterKernels();
    case SimdLevel::Baseline:
        break;
    }
    return BaselineFilterKernels();
}

} // namespace tonvik::effects::detail
