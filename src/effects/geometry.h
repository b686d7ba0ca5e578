// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include "core/bitmap.h"

// Quarter turns, mirrors and nearest-pixel resizing. Each builds the result in `scratch`
// and then makes it the working picture (pf32bit; whole pixels move, fourth byte
// included). `progress`, when given, is called now and then with the number of source
// columns (turns, mirrors) or new columns (resize) done so far, and once at the end with
// the total.
namespace tonvik::effects {

using ProgressFn = std::function<void(int columnsDone)>;

void FlipImage(TBitmap& work, TBitmap& scratch, bool vertical, const ProgressFn& progress = {});
void TurnImage(TBitmap& work, TBitmap& scratch, bool right, const ProgressFn& progress = {});

// Refuses a width or height below 1 and a size beyond the limits of core/limits.h
// (EPictureTooLarge, naming the limit and how to raise it) with one clear error before
// anything changes. With no picture (0 x 0) the result is a white picture.
void ResizeImage(TBitmap& work, TBitmap& scratch, int newWidth, int newHeight,
                 const ProgressFn& progress = {});

// The sizes ResizeImage accepts; raises its error otherwise. For callers that must
// refuse before they change anything of their own.
void CheckResize(int newWidth, int newHeight);

} // namespace tonvik::effects
