// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/simd_level.h"
#include "effects/tonal_linear.h"

// The pixel loops of the tonal effects. Each works on `count` pixels of 4 bytes (B, G, R,
// fourth byte) from `px`, changes B, G and R and keeps the fourth byte. There is one set of
// loops per instruction-set level; all give the same bits.
namespace tonvik::effects::detail {

// A whole number added to each of B, G and R and the result limited to 0..255, given both
// as the numbers (each -255..255) and as the three tables they make.
struct ChannelShift {
    int add[3];
    const std::uint8_t* lut[3];
};

struct TonalKernels {
    // The shift applied to B, G and R.
    void (*shift)(std::uint8_t* px, std::size_t count, const ChannelShift& s);
    // 255 - v.
    void (*negate)(std::uint8_t* px, std::size_t count);
    // lut[v], one table of 256 entries for B, G and R; `form`, where given, is the same
    // table as limit(Evaluate(*form, v)).
    void (*mapShared)(std::uint8_t* px, std::size_t count, const std::uint8_t* lut,
                      const LinearForm* form);
    // (B + G + R) div 3 in all three.
    void (*grey)(std::uint8_t* px, std::size_t count);
    // table[SaturationIndex(v, g)] with g the pixel's grey value; `form`, where given, is the
    // same table as limit(g + Evaluate(*form, v - g)).
    void (*saturate)(std::uint8_t* px, std::size_t count, const std::uint8_t* table,
                     const LinearForm* form);
};

// The kernels of each level.
const LevelTable<TonalKernels>& TonalKernelsByLevel();

inline const TonalKernels& ActiveTonalKernels() {
    return TonalKernelsByLevel().Active();
}

const TonalKernels& BaselineTonalKernels();
#ifdef TONVIK_X86_DISPATCH
const TonalKernels& Avx2TonalKernels();
const TonalKernels& Avx512TonalKernels();
#endif

// A separate lookup per channel (no fast form needed: used only where the tables are not
// a plain shift, which the exact arithmetic never produces).
void MapChannels(std::uint8_t* px, std::size_t count, const std::uint8_t* lutB,
                 const std::uint8_t* lutG, const std::uint8_t* lutR);

} // namespace tonvik::effects::detail
