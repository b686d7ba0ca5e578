// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tonvik::effects::detail {

// a * b + c rounded once, built from plain double operations (Boldo and Melquiond's
// emulation with rounding to odd), for finite operands whose products neither overflow
// nor fall into the subnormals. MinGW-w64's std::fma rounds wrongly in about a third of
// all cases where the processor has no FMA instruction to inline, and the effects must
// round exactly as everywhere else.
namespace soft_fma {

// a = hi + lo, each half with at most 26 significant bits (Veltkamp's split).
inline void Split(double a, double& hi, double& lo) {
    const double t = 134217729.0 * a; // 2^27 + 1
    hi = t - (t - a);
    lo = a - hi;
}

// a * b = p + e exactly (Dekker's product).
inline void ExactProduct(double a, double b, double& p, double& e) {
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    p = a * b;
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// a + b = s + e exactly (Knuth's sum).
inline void ExactSum(double a, double b, double& s, double& e) {
    s = a + b;
    const double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// a + b rounded to odd: where the sum is inexact, the neighbour with an odd last bit.
inline double SumRoundedToOdd(double a, double b) {
    double s, e;
    ExactSum(a, b, s, e);
    if (e != 0.0 && (std::bit_cast<std::uint64_t>(s) & 1) == 0) {
        s = std::nextafter(s, e > 0.0 ? std::numeric_limits<double>::infinity()
                                      : -std::numeric_limits<double>::infinity());
    }
    return s;
}

} // namespace soft_fma

inline double SoftFma(double a, double b, double c) {
    double uh, ul, th, tl;
    soft_fma::ExactProduct(a, b, uh, ul);
    soft_fma::ExactSum(c, uh, th, tl);
    return th + soft_fma::SumRoundedToOdd(tl, ul);
}

// The correctly rounded fused multiply-add: the C library's where it is exact.
inline double ExactFma(double a, double b, double c) {
#ifdef _WIN32
    return SoftFma(a, b, c);
#else
    return std::fma(a, b, c);
#endif
}

} // namespace tonvik::effects::detail
