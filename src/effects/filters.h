// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/bitmap.h"

// The 3 x 3 neighbourhood filters. Each reads `work` as it was before the pass, writes the
// result into `scratch` and then makes it the working picture (the two bitmaps trade
// their memory, so nothing is allocated once both have the size). Borders repeat the
// nearest pixel; the fourth byte is kept. The memory is taken before the picture is
// brought to 32 bits per pixel, so a failed allocation leaves it as it was.
namespace tonvik::effects {

void SharpenImage(TBitmap& work, TBitmap& scratch);
void ReliefImage(TBitmap& work, TBitmap& scratch);
void BlurImage(TBitmap& work, TBitmap& scratch);

} // namespace tonvik::effects
