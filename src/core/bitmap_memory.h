// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/bitmap.h"

namespace tonvik {

// All of a bitmap's pixel memory, rows and their padding, as one block (rows are held top
// to bottom in one piece); empty for an empty bitmap.
inline std::span<std::uint8_t> PixelMemory(TBitmap& bitmap) {
    if (bitmap.Empty()) {
        return {};
    }
    return {bitmap.ScanLine(0), bitmap.Stride() * static_cast<std::size_t>(bitmap.Height())};
}

} // namespace tonvik
