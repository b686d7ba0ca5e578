// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/bitmap.h"

// The per-pixel tonal effects. Each brings the bitmap to pf32bit, changes B, G and R of
// every pixel in place and keeps the fourth byte. An amount whose result cannot become
// a 32-bit integer raises EInvalidOp before any pixel changes.
namespace tonvik::effects {

void AdjustBrightness(TBitmap& bmp, int amount);
void NegateImage(TBitmap& bmp);
void AdjustContrast(TBitmap& bmp, int amount);
void AdjustSaturation(TBitmap& bmp, int amount);
void MakeGreyScale(TBitmap& bmp);
void BalanceColours(TBitmap& bmp, int red, int green, int blue);

// Whether the amounts make the effect fail on every picture that has a pixel: the result
// overflows for every value a channel can hold. (Saturation has no such amount: a grey
// pixel keeps its value.)
bool BrightnessFailsAlways(int amount);
bool ContrastFailsAlways(int amount);
bool BalanceFailsAlways(int red, int green, int blue);

} // namespace tonvik::effects
