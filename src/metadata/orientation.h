// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/bitmap.h"

namespace tonvik {

// Turns and mirrors a picture stored with EXIF orientation 1..8 so that it stands
// upright (orientation 1). Keeps the pixel format and palette; 1 and values out of range
// change nothing.
void ApplyOrientation(TBitmap& bmp, int orientation);

} // namespace tonvik
