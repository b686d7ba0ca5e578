// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>

#include "core/bitmap.h"

// The tonal effects written straight from their formulas, one pixel at a time: long double
// for extended precision, a cast to double wherever a value is held as double. Slow and
// plain on purpose; the fast code must give the same bytes.
namespace tonvik::reference {

// limit(trunc(x)); nothing when trunc(x) does not fit a signed 32-bit integer.
inline std::optional<int> LimitTrunc(long double x) {
    if (!(x > -2147483649.0L && x < 2147483648.0L)) {
        return std::nullopt;
    }
    const auto n = static_cast<std::int32_t>(x);
    return n < 0 ? 0 : (n > 255 ? 255 : n);
}

inline std::optional<int> Brightness(int v, int amount) {
    const double d = static_cast<double>(static_cast<long double>(amount) * 2.55);
    return LimitTrunc(static_cast<long double>(v) + d);
}

inline std::optional<int> Contrast(int v, int amount) {
    const double c = static_cast<double>(static_cast<long double>(amount) * 1.2725);
    const double k1 = static_cast<double>(255.0L / (255.0L - 2.0L * c));
    const double k2 = static_cast<double>((255.0L + 2.0L * c) / 255.0L);
    if (c > 0) {
        if (v < c) {
            return LimitTrunc(0);
        }
        if (v > 255.0L - c) {
            return LimitTrunc(255);
        }
        return LimitTrunc(static_cast<double>((v - static_cast<long double>(c)) * k1));
    }
    if (c < 0) {
        return LimitTrunc(static_cast<long double>(v) * k2 - static_cast<long double>(c));
    }
    return LimitTrunc(v);
}

inline std::optional<int> Saturation(int v, int grey, int amount) {
    const double s = static_cast<double>(1.0L + static_cast<long double>(amount) / 100.0L);
    return LimitTrunc(static_cast<long double>(v - grey) * s + grey);
}

// Applies f(b, g, r) -> optional new (b, g, r) to every pixel of a copy brought to pf32bit.
// Returns false (and leaves `out` undefined) when any pixel's result does not exist.
template <class PixelFn> bool Apply(const TBitmap& in, TBitmap& out, PixelFn f) {
    out.Assign(in);
    out.SetPixelFormat(PixelFormat::pf32bit);
    for (int y = 0; y < out.Height(); ++y) {
        std::uint8_t* row = out.ScanLine(y);
        for (int x = 0; x < out.Width(); ++x) {
            std::uint8_t* p = row + 4 * x;
            int b = p[0], g = p[1], r = p[2];
            if (!f(b, g, r)) {
                return false;
            }
            p[0] = static_cast<std::uint8_t>(b);
            p[1] = static_cast<std::uint8_t>(g);
            p[2] = static_cast<std::uint8_t>(r);
        }
    }
    return true;
}

// Sets v to the result or reports that it does not exist.
inline bool Take(int& v, std::optional<int> result) {
    if (!result) {
        return false;
    }
    v = *result;
    return true;
}

inline bool AdjustBrightness(const TBitmap& in, TBitmap& out, int amount) {
    return Apply(in, out, [&](int& b, int& g, int& r) {
        return Take(b, Brightness(b, amount)) && Take(g, Brightness(g, amount)) &&
               Take(r, Brightness(r, amount));
    });
}

inline bool BalanceColours(const TBitmap& in, TBitmap& out, int red, int green, int blue) {
    return Apply(in, out, [&](int& b, int& g, int& r) {
        return Take(r, Brightness(r, red)) && Take(g, Brightness(g, green)) &&
               Take(b, Brightness(b, blue));
    });
}

inline bool AdjustContrast(const TBitmap& in, TBitmap& out, int amount) {
    return Apply(in, out, [&](int& b, int& g, int& r) {
        return Take(b, Contrast(b, amount)) && Take(g, Contrast(g, amount)) &&
               Take(r, Contrast(r, amount));
    });
}

inline bool AdjustSaturation(const TBitmap& in, TBitmap& out, int amount) {
    return Apply(in, out, [&](int& b, int& g, int& r) {
        const int grey = static_cast<int>(static_cast<long double>(r + g + b) / 3);
        return Take(r, Saturation(r, grey, amount)) && Take(g, Saturation(g, grey, amount)) &&
               Take(b, Saturation(b, grey, amount));
    });
}

inline void NegateImage(const TBitmap& in, TBitmap& out) {
    Apply(in, out, [](int& b, int& g, int& r) {
        b = 255 - b;
        g = 255 - g;
        r = 255 - r;
        return true;
    });
}

inline void MakeGreyScale(const TBitmap& in, TBitmap& out) {
    Apply(in, out, [](int& b, int& g, int& r) {
        b = g = r = (b + g + r) / 3;
        return true;
    });
}

} // namespace tonvik::reference
