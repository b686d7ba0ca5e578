// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/bitmap.h"

namespace tonvik {

// Scales a pf32bit picture with straight alpha in the fourth byte to width x height.
// Shrinking averages the source area under each new pixel (a box filter); enlarging
// interpolates linearly between the nearest source pixels. Both work on colours weighted
// by their alpha, so transparent pixels lend no colour to their neighbours' edges.
void ScaleBgra(const TBitmap& src, int width, int height, TBitmap& out);

} // namespace tonvik
