// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

#include "core/bitmap.h"

namespace tonvik {

// Decodes a Windows icon file for the requested edge length as the system's icon loader
// does: the entry closest in size is chosen (0 in the directory means 256) and scaled to
// edge x edge when its size differs. BMP entries with their AND mask and PNG entries are
// read. The result is pf32bit with the alpha (or the mask) in the fourth byte.
// EInvalidGraphic on anything it cannot read; `out` is untouched then.
void DecodeIcon(const std::uint8_t* data, std::size_t size, int edge, TBitmap& out);

} // namespace tonvik
