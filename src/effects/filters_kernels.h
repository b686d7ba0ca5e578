// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "effects/simd_level.h"

// The row loops of the fast filters. Source pixels are first widened: for blur and relief
// into 16-bit values, 4 per pixel (B, G, R, fourth byte), for sharpen into doubles, 3 per
// pixel (B, G, R). The caller gives each widened row a neighbour pixel on either side. A
// row of the result is then computed from the widened rows above, at and below it: `up`,
// `mid` and `down` point at its first pixel, and pixels -1 and `width` are there to read.
// The fourth bytes come from `alpha`, the unchanged source row. One set of loops per
// instruction-set level, all giving the same bits.
namespace tonvik::effects::detail {

struct FilterKernels {
    void (*widen16)(const std::uint8_t* src, int count, std::int16_t* out);
    void (*widenColours)(const std::uint8_t* src, int count, double* out);
    void (*blurRow)(const std::int16_t* up, const std::int16_t* mid, const std::int16_t* down,
                    int width, const std::uint8_t* alpha, std::uint8_t* out);
    void (*reliefRow)(const std::int16_t* up, const std::int16_t* mid, const std::int16_t* down,
                      int width, const std::uint8_t* alpha, std::uint8_t* out);
    void (*sharpenRow)(const double* up, const double* mid, const double* down, int width,
                       const std::uint8_t* alpha, std::uint8_t* out);
};

// The kernels of each level. There is no AVX-512 form: on the machines measured the
// multiply-adds gained nothing from the wider registers.
const LevelTable<FilterKernels>& FilterKernelsByLevel();

inline const FilterKernels& ActiveFilterKernels() {
    return FilterKernelsByLevel().Active();
}

const FilterKernels& BaselineFilterKernels();
#ifdef TONVIK_X86_DISPATCH
const FilterKernels& Avx2FilterKernels();
#endif

// The sharpen weights: the nearest doubles to -0.2 and 1.8.
constexpr double kSharpenSide = -0.2;
constexpr double kSharpenCentre = 1.8;

} // namespace tonvik::effects::detail
