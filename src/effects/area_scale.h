// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

#include "core/bitmap.h"

namespace tonvik::effects {

// Scales a picture to width x height by area averaging: each result pixel is the
// mean of the part of the source it covers, both ways, so large reductions neither skip
// pixels nor alias, and enlargements blend only at the pixel borders. Writes opaque
// pixels (fourth byte 0xFF) into rows `stride` bytes apart at `out`; with `averageFourth`
// a pf32bit picture's fourth byte is averaged like the colours (an opacity, with colours
// premultiplied by it). The rows are split over the worker threads; the result does not
// depend on how many run. pf24bit and pf32bit are read as they are, other formats
// through a 32-bit copy.
void AreaScale(const TBitmap& src, std::uint8_t* out, std::ptrdiff_t stride, int width, int height,
               bool averageFourth = false);

} // namespace tonvik::effects
