// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "effects/pixel_rows.h"
#include "effects/simd_level.h"

// The pixel loops of the quarter turns, mirrors and resizing, on whole pixels of 4 bytes.
// One set of loops per instruction-set level, all giving the same bits.
namespace tonvik::effects::detail {

// A quarter turn is a transpose with one axis reversed: the source pixel (x, y) goes to
// (H-1-y, x) turning right and to (y, W-1-x) turning left.
struct QuarterTurn {
    SourceRows src;
    ResultRows dst;
    int width;  // of the source
    int height; // of the source
    bool right;

    std::uint32_t* Target(int x, int y) const {
        return right ? dst.Row(x) + (height - 1 - y) : dst.Row(width - 1 - x) + y;
    }

    // Any rectangle of the source, pixel by pixel.
    void Rect(int x0, int x1, int y0, int y1) const {
        for (int x = x0; x < x1; ++x) {
            for (int y = y0; y < y1; ++y) {
                *Target(x, y) = src.Row(y)[x];
            }
        }
    }
};

struct GeometryKernels {
    // out[width - 1 - x] = in[x].
    void (*mirrorRow)(const std::uint32_t* in, std::uint32_t* out, int width);
    // Turns the source columns [x0, x1), a multiple of 4 wide, over every row.
    void (*turnStrip)(const QuarterTurn& turn, int x0, int x1);
    // dst[i] = src[table[i]] for `count` pixels; dst may be the table itself.
    void (*sampleRow)(const std::uint32_t* src, const std::uint32_t* table, std::uint32_t* dst,
                      int count);
};

// The kernels of each level. The AVX2 set serves AVX-512 too: these loops move memory
// and gain nothing from wider registers.
const LevelTable<GeometryKernels>& GeometryKernelsByLevel();

inline const GeometryKernels& ActiveGeometryKernels() {
    return GeometryKernelsByLevel().Active();
}

const GeometryKernels& BaselineGeometryKernels();
#ifdef TONVIK_X86_DISPATCH
const GeometryKernels& Avx2GeometryKernels();
#endif

} // namespace tonvik::effects::detail
