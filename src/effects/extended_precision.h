// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <limits>

// The tonal effects are defined with x87 extended-precision intermediates: long double with
// a 64-bit significand, as GCC and Clang have it on x86-64 for Linux and for Windows
// (MinGW-w64). A compiler whose long double is plain double would give other pictures.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the tonal effects need long double with a 64-bit significand");

namespace tonvik::effects::detail {

// Holds the x87 unit at 64-bit precision for its lifetime. Linux starts every thread so; on
// Windows the MinGW runtime sets it for the main thread and its own threads, but a thread
// that Windows starts itself (CreateThread, a thread pool, QThread) runs at 53 bits, where
// long double arithmetic rounds as double does.
class ExtendedPrecision {
public:
    ExtendedPrecision() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        __asm__ volatile("fnstcw %0" : "=m"(saved_));
        const unsigned short extended = saved_ | kPrecisionBits;
        __asm__ volatile("fldcw %0" : : "m"(extended));
#endif
    }
    ~ExtendedPrecision() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        __asm__ volatile("fldcw %0" : : "m"(saved_));
#endif
    }
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
    // Precision control, bits 8 and 9 of the control word: both set is 64 bits.
    static constexpr unsigned short kPrecisionBits = 0x300;
    unsigned short saved_ = 0;
};

} // namespace tonvik::effects::detail
