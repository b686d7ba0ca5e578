// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/filters_kernels.h"

#include "effects/exact_fma.h"

namespace tonvik::effects::detail {

namespace {

void Widen16(const std::uint8_t* src, int count, std::int16_t* out) {
    for (int i = 0; i < 4 * count; ++i) {
        out[i] = src[i];
    }
}

void WidenColours(const std::uint8_t* src, int count, double* out) {
    for (int x = 0; x < count; ++x) {
        out[3 * x] = src[4 * x];
        out[3 * x + 1] = src[4 * x + 1];
        out[3 * x + 2] = src[4 * x + 2];
    }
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
            const int k = 3 * x + c;
            double s = kSharpenSide * mid[k - 3];
            s = ExactFma(kSharpenSide, up[k], s);
            s = ExactFma(kSharpenCentre, mid[k], s);
            s = ExactFma(kSharpenSide, down[k], s);
            s = ExactFma(kSharpenSide, mid[k + 3], s);
            s = s > 255.0 ? 255.0 : (s < 0.0 ? 0.0 : s);
            out[4 * x + c] = static_cast<std::uint8_t>(s);
        }
        out[4 * x + 3] = alpha[4 * x + 3];
    }
}

} // namespace

const FilterKernels& BaselineFilterKernels() {
    static const FilterKernels kernels{Widen16, WidenColours, BlurRow, ReliefRow, SharpenRow};
    return kernels;
}

const LevelTable<FilterKernels>& FilterKernelsByLevel() {
    static const LevelTable<FilterKernels> table(BaselineFilterKernels(),
                                                 TONVIK_X86_KERNELS(&Avx2FilterKernels()), nullptr);
    return table;
}

} // namespace tonvik::effects::detail
