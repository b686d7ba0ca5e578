// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "core/bitmap.h"

namespace tonvik {

// Writes red, green, blue of every pixel of row y, three bytes per pixel, as the JPEG and
// PNG writers take them. The fourth byte of a 32-bit pixel is left out.
void RowToRgb(const TBitmap& bmp, int y, std::uint8_t* rgb);

} // namespace tonvik
