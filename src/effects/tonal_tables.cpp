// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/tonal_tables.h"

#include "effects/extended_precision.h"

#include <cstdint>

namespace tonvik::effects::detail {

namespace {

// Truncates toward zero into `out`; false when the result does not fit 32 bits.
bool TruncInt32(long double x, std::int32_t& out) {
    if (!(x > -2147483649.0L && x < 2147483648.0L)) {
        return false;
    }
    out = static_cast<std::int32_t>(x);
    return true;
}

std::uint8_t Limit(std::int32_t n) {
    return static_cast<std::uint8_t>(n < 0 ? 0 : (n > 255 ? 255 : n));
}

// Stores limit(trunc(x)) at entry v, or marks the entry.
void Store(ChannelTable& t, int v, long double x) {
    std::int32_t n = 0;
    if (TruncInt32(x, n)) {
        t.value[v] = Limit(n);
    } else {
        t.overflow[v] = true;
        t.anyOverflow = true;
    }
}

} // namespace

double HeldProduct(int amount, double factor) {
    const ExtendedPrecision extended;
    return static_cast<double>(static_cast<long double>(amount) * factor);
}

ChannelTable ShiftTable(double d) {
    const ExtendedPrecision extended;
    ChannelTable t;
    for (int v = 0; v < 256; ++v) {
        Store(t, v, static_cast<long double>(v) + d);
    }
    return t;
}

ChannelTable ContrastTable(int amount) {
    const ExtendedPrecision extended;
    const double c = HeldProduct(amount, 1.2725);
    const long double ce = c;
    const double k1 = static_cast<double>(255.0L / (255.0L - 2.0L * ce));
    const double k2 = static_cast<double>((255.0L + 2.0L * ce) / 255.0L);
    ChannelTable t;
    for (int v = 0; v < 256; ++v) {
        const long double ve = v;
        if (c > 0) {
            if (ve < ce) {
                Store(t, v, 0.0L);
            } else if (ve > 255.0L - ce) {
                Store(t, v, 255.0L);
            } else {
                Store(t, v, static_cast<double>((ve - ce) * k1));
            }
        } else if (c < 0) {
            Store(t, v, ve * k2 - ce);
        } else {
            Store(t, v, ve);
        }
    }
    return t;
}

SaturationTable MakeSaturationTable(int amount) {
    const ExtendedPrecision extended;
    const double s = static_cast<double>(1.0L + static_cast<long double>(amount) / 100.0L);
    SaturationTable t;
    t.value.assign(SaturationTable::kEntries, 0);
    t.overflow.assign(SaturationTable::kEntries, 0);
    for (int v = 0; v < 256; ++v) {
        // Only the grey values a pixel holding v can have: (v + 0 + 0) div 3 to
        // (v + 255 + 255) div 3.
        for (int g = v / 3; g <= (v + 510) / 3; ++g) {
            // A whole number times a double is exact in extended precision; the sum with
            // g is where the rounding happens.
            const long double x = static_cast<long double>(v - g) * s + g;
            const int index = SaturationIndex(v, g);
            std::int32_t n = 0;
            if (TruncInt32(x, n)) {
                t.value[index] = Limit(n);
            } else {
                t.overflow[index] = 1;
                t.anyOverflow = true;
            }
        }
    }
    return t;
}

} // namespace tonvik::effects::detail
