// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/scratch_result.h"

#include <utility>

namespace tonvik::effects {

void PrepareResult(TBitmap& work, TBitmap& scratch, int width, int height) {
    scratch.Allocate(width, height, PixelFormat::pf32bit);
    // The scratch may be a former working picture handed over by TakeResult, so a palette it still
    // holds must not pass into the new result.
    scratch.Palette().clear();
    work.SetPixelFormat(PixelFormat::pf32bit);
}

void TakeResult(TBitmap& work, TBitmap& scratch) {
    std::swap(work, scratch);
}

} // namespace tonvik::effects
