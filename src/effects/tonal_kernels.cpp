// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/tonal_kernels.h"

#include <cstring>

#include "effects/tonal_tables.h"

namespace tonvik::effects::detail {

namespace {

// Uses only the tables and ignores the numbers in s.add, which vector loops can add directly.
void Shift(std::uint8_t* px, std::size_t count, const ChannelShift& s) {
    MapChannels(px, count, s.lut[0], s.lut[1], s.lut[2]);
}

void Negate(std::uint8_t* px, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, px += 4) {
        std::uint32_t p;
        std::memcpy(&p, px, 4);
        // XOR with 255 equals 255 - v: 40 becomes 215. The zero top byte of the mask keeps the
        // fourth byte.
        p ^= 0x00FFFFFFu;
        std::memcpy(px, &p, 4);
    }
}

void MapShared(std::uint8_t* px, std::size_t count, const std::uint8_t* lut, const LinearForm*) {
    MapChannels(px, count, lut, lut, lut);
}

void Grey(std::uint8_t* px, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, px += 4) {
        const auto g = static_cast<std::uint8_t>(GreyValue(px[0], px[1], px[2]));
        px[0] = g;
        px[1] = g;
        px[2] = g;
    }
}

void Saturate(std::uint8_t* px, std::size_t count, const std::uint8_t* table, const LinearForm*) {
    for (std::size_t i = 0; i < count; ++i, px += 4) {
        // The grey value is taken before any channel is overwritten, since all three lookups need
        // that of the original pixel. For B, G, R = 10, 20, 60 it is 30.
        const int g = GreyValue(px[0], px[1], px[2]);
        px[0] = table[SaturationIndex(px[0], g)];
        px[1] = table[SaturationIndex(px[1], g)];
        px[2] = table[SaturationIndex(px[2], g)];
    }
}

} // namespace

// Each table needs 256 entries, as any byte can be the index.
void MapChannels(std::uint8_t* px, std::size_t count, const std::uint8_t* lutB,
                 const std::uint8_t* lutG, const std::uint8_t* lutR) {
    for (std::size_t i = 0; i < count; ++i, px += 4) {
        px[0] = lutB[px[0]];
        px[1] = lutG[px[1]];
        px[2] = lutR[px[2]];
    }
}

const TonalKernels& BaselineTonalKernels() {
    // The order must follow the members of TonalKernels. Negate and Grey share a signature, as do
    // MapShared and Saturate, so swapping them would still compile.
    static const TonalKernels kernels{Shift, Negate, MapShared, Grey, Saturate};
    return kernels;
}

const LevelTable<TonalKernels>& TonalKernelsByLevel() {
    // LevelTable keeps pointers to the kernel sets, so they have to be objects that live on, like
    // the function static above.
    static const LevelTable<TonalKernels> table(BaselineTonalKernels(),
                                                TONVIK_X86_KERNELS(&Avx2TonalKernels()),
                                                TONVIK_X86_KERNELS(&Avx512TonalKernels()));
    return table;
}

} // namespace tonvik::effects::detail
