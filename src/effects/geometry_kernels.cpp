// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/geometry_kernels.h"

namespace tonvik::effects::detail {

namespace {

void MirrorRow(const std::uint32_t* in, std::uint32_t* out, int width) {
    for (int x = 0; x < width; ++x) {
        out[width - 1 - x] = in[x];
    }
}

// The source is read in 4 x 4 blocks, top to bottom, so the strip's rows of the result
// stay in cache while they are filled.
void TurnStrip(const QuarterTurn& turn, int x0, int x1) {
    const int fullRows = turn.height & ~3;
    for (int y = 0; y < fullRows; y += 4) {
        for (int x = x0; x < x1; x += 4) {
            turn.Rect(x, x + 4, y, y + 4);
        }
    }
    turn.Rect(x0, x1, fullRows, turn.height);
}

void SampleRow(const std::uint32_t* src, const std::uint32_t* table, std::uint32_t* dst,
               int count) {
    for (int i = 0; i < count; ++i) {
        dst[i] = src[table[i]];
    }
}

} // namespace

const GeometryKernels& BaselineGeometryKernels() {
    static const GeometryKernels kernels{MirrorRow, TurnStrip, SampleRow};
    return kernels;
}

const LevelTable<GeometryKernels>& GeometryKernelsByLevel() {
    static const LevelTable<GeometryKernels> table(
        BaselineGeometryKernels(), TONVIK_X86_KERNELS(&Avx2GeometryKernels()), nullptr);
    return table;
}

} // namespace tonvik::effects::detail
