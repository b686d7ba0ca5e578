// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

#include "core/bitmap.h"

namespace tonvik::effects {

// A pf32bit picture as rows of whole pixels.
template <typename Pixel> struct PixelRows {
    Pixel* base;
    std::ptrdiff_t stride; // in pixels

    Pixel* Row(int y) const { return base + y * stride; }
};

using SourceRows = PixelRows<const std::uint32_t>;
using ResultRows = PixelRows<std::uint32_t>;

// The rows of a pf32bit picture that is not empty.
inline SourceRows ReadRows(const TBitmap& bmp) {
    return {reinterpret_cast<const std::uint32_t*>(bmp.ScanLine(0)),
            static_cast<std::ptrdiff_t>(bmp.Stride() / 4)};
}

inline ResultRows WriteRows(TBitmap& bmp) {
    return {reinterpret_cast<std::uint32_t*>(bmp.ScanLine(0)),
            static_cast<std::ptrdiff_t>(bmp.Stride() / 4)};
}

} // namespace tonvik::effects
