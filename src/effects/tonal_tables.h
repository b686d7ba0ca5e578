// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The exact arithmetic of the tonal effects, evaluated once per operation for every value a
// channel can take. Intermediates are extended precision (long double on x86-64), values
// "held as double" are rounded to double where they are stored, and every conversion to an
// integer truncates toward zero and must fit 32 bits; entries where it does not are marked.
namespace tonvik::effects::detail {

// A channel's new value for each old value.
struct ChannelTable {
    std::array<std::uint8_t, 256> value{};
    std::array<bool, 256> overflow{};
    bool anyOverflow = false;
};

// amount x factor: the product formed in extended precision, then held as double.
double HeldProduct(int amount, double factor);

// limit(trunc(v + d)): brightness and colour balance.
ChannelTable ShiftTable(double d);

// The contrast mapping for an amount (one table for blue, green and red).
ChannelTable ContrastTable(int amount);

// The saturation mapping: the new value of a channel v in a pixel whose grey value is g, at
// SaturationIndex(v, g).
struct SaturationTable {
    static constexpr int kEntries = 511 * 256;
    std::vector<std::uint8_t> value;
    std::vector<std::uint8_t> overflow; // 1 where the entry cannot be computed
    bool anyOverflow = false;
};

constexpr int SaturationIndex(int v, int g) {
    return (v - g + 255) * 256 + g;
}

// The grey value of a pixel, (B + G + R) div 3.
constexpr int GreyValue(int b, int g, int r) {
    return (b + g + r) / 3;
}

SaturationTable MakeSaturationTable(int amount);

} // namespace tonvik::effects::detail
