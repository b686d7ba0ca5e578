// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/tonal_linear.h"

#include "effects/extended_precision.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tonvik::effects::detail {

namespace {

constexpr std::int64_t kLimit = std::int64_t{1} << 30; // every m x + b stays below this
// Slopes fit 16 bits, so vector code can multiply with a 16-bit multiply-add.
constexpr std::int64_t kMaxSlope = 32767;

// What m x + b must satisfy at one scale: lower <= m x + b for the entries in `lows`,
// m x + b <= upper for those in `highs` (an entry at a limit is open on that side).
struct Constraint {
    std::int64_t x, bound;
};

struct Constraints {
    std::vector<Constraint> lows, highs;
};

Constraints ConstraintsAt(int first, const std::vector<int>& want, int low, int high, int shift) {
    Constraints c;
    const std::int64_t unit = std::int64_t{1} << shift;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const std::int64_t x = first + static_cast<std::int64_t>(i);
        if (want[i] > low) {
            c.lows.push_back({x, want[i] * unit});
        }
        if (want[i] < high) {
            c.highs.push_back({x, (want[i] + 1) * unit - 1});
        }
    }
    return c;
}

// For a slope m, the whole numbers b that meet every constraint are [bLo, bHi].
void InterceptRange(const Constraints& c, std::int64_t m, std::int64_t& bLo, std::int64_t& bHi) {
    bLo = -kLimit;
    bHi = kLimit;
    for (const Constraint& k : c.lows) {
        bLo = std::max(bLo, k.bound - m * k.x);
    }
    for (const Constraint& k : c.highs) {
        bHi = std::min(bHi, k.bound - m * k.x);
    }
}

// bLo - bHi is convex in m (a maximum of lines minus a minimum of lines), so a ternary
// search finds the slope that leaves b the most room.
std::int64_t BestSlope(const Constraints& c, std::int64_t lo, std::int64_t hi) {
    auto gap = [&](std::int64_t m) {
        std::int64_t bLo, bHi;
        InterceptRange(c, m, bLo, bHi);
        return bLo - bHi;
    };
    while (hi - lo > 2) {
        const std::int64_t m1 = lo + (hi - lo) / 3;
        const std::int64_t m2 = hi - (hi - lo) / 3;
        if (gap(m1) <= gap(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    std::int64_t best = lo;
    for (std::int64_t m = lo + 1; m <= hi; ++m) {
        if (gap(m) < gap(best)) {
            best = m;
        }
    }
    if (gap(best) > 0 || gap(0) <= 0) {
        return gap(0) <= 0 ? 0 : best;
    }
    // Between 0 and the best slope the gap only falls: take the feasible slope nearest 0,
    // which keeps m x + b small.
    std::int64_t infeasible = 0;
    std::int64_t feasible = best;
    while (std::abs(feasible - infeasible) > 1) {
        const std::int64_t mid = infeasible + (feasible - infeasible) / 2;
        (gap(mid) <= 0 ? feasible : infeasible) = mid;
    }
    return feasible;
}

std::optional<LinearForm> FitAt(int first, const std::vector<int>& want, int low, int high,
                                int shift) {
    const Constraints c = ConstraintsAt(first, want, low, high, shift);
    const std::int64_t reach =
        std::max<std::int64_t>({1, std::abs(static_cast<std::int64_t>(first)),
                                std::abs(first + static_cast<std::int64_t>(want.size()) - 1)});
    const std::int64_t m = BestSlope(c, -kMaxSlope, kMaxSlope);
    std::int64_t bLo, bHi;
    InterceptRange(c, m, bLo, bHi);
    if (bLo > bHi) {
        return std::nullopt;
    }
    const std::int64_t b = c.lows.empty() ? bHi : bLo;
    if (std::abs(m) * reach + std::abs(b) >= kLimit) {
        return std::nullopt;
    }
    return LinearForm{static_cast<int>(m), static_cast<int>(b), shift};
}

bool Reproduces(const LinearForm& f, int first, const std::vector<int>& want, int low, int high) {
    for (std::size_t i = 0; i < want.size(); ++i) {
        const int y = Evaluate(f, first + static_cast<int>(i));
        const int w = want[i];
        if (w == low ? y > low : (w == high ? y < high : y != w)) {
            return false;
        }
    }
    return true;
}

// The slope between the outermost entries that lie within the limits, as a first guess.
double RoughSlope(const std::vector<int>& want, int low, int high) {
    auto inside = [&](int w) { return w > low && w < high; };
    const auto first = std::find_if(want.begin(), want.end(), inside);
    const auto last = std::find_if(want.rbegin(), want.rend(), inside);
    if (first == want.end() || first == last.base() - 1) {
        return 0.0;
    }
    return static_cast<double>(*last - *first) / static_cast<double>(last.base() - 1 - first);
}

} // namespace

std::optional<LinearForm> FitLinear(int first, const std::vector<int>& want, int low, int high) {
    // The finest scale whose slope still fits 16 bits first: it leaves the most room
    // between neighbouring constraints.
    int shift = 20;
    while (shift > 0 && std::abs(RoughSlope(want, low, high)) * (1 << shift) > kMaxSlope) {
        --shift;
    }
    for (; shift >= 0; --shift) {
        const std::optional<LinearForm> f = FitAt(first, want, low, high, shift);
        if (f && Reproduces(*f, first, want, low, high)) {
            return f;
        }
    }
    return std::nullopt;
}

std::optional<LinearForm> ContrastForm(const ChannelTable& t) {
    if (t.anyOverflow) {
        return std::nullopt;
    }
    return FitLinear(0, std::vector<int>(t.value.begin(), t.value.end()), 0, 255);
}

std::optional<LinearForm> SaturationForm(int amount, const SaturationTable& t) {
    const ExtendedPrecision extended;
    if (t.anyOverflow) {
        return std::nullopt;
    }
    // floor(d s) for each distance d from the grey value, limited to -255..255 (beyond
    // that every g gives 0 or 255 alike); the product is exact in extended precision.
    const double s = static_cast<double>(1.0L + static_cast<long double>(amount) / 100.0L);
    constexpr int kReach = 170;
    std::vector<int> want;
    for (int d = -kReach; d <= kReach; ++d) {
        const long double p = std::floor(static_cast<long double>(d) * s);
        want.push_back(p < -255 ? -255 : (p > 255 ? 255 : static_cast<int>(p)));
    }
    // Only where every table entry is limit(g + floor(d s)) does the table have this shape.
    for (int v = 0; v < 256; ++v) {
        for (int g = v / 3; g <= (v + 510) / 3; ++g) {
            const int n = g + want[v - g + kReach];
            const int expected = n < 0 ? 0 : (n > 255 ? 255 : n);
            if (t.value[SaturationIndex(v, g)] != expected) {
                return std::nullopt;
            }
        }
    }
    return FitLinear(-kReach, want, -255, 255);
}

} // namespace tonvik::effects::detail
