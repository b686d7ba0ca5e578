#pragma once

#include "platform/bitmap.h"

// The 3 x 3 neighbourhood filters. Each reads `work` as it was before the pass, writes the
// result into `scratch` and then makes it the working picture (the two bitmaps trade
// their memory, so nothing is allocated once both have the size). Borders repeat the
// nearest pixel; the fourth byte is kept.
namespace tonvik::effects {

// w[i][j] weighs the pixel in column x + i - 1 of row y + j - 1.
struct Kernel3x3 {
    double w[3][3];
};

// The general engine with the exact arithmetic of the filters: source and target are
// brought to pf32bit, the target must already be a copy of the source.
void Convolve3x3(TBitmap& source, TBitmap& target, const Kernel3x3& kernel);

void SharpenImage(TBitmap& work, TBitmap& scratch);
void ReliefImage(TBitmap& work, TBitmap& scratch);
void BlurImage(TBitmap& work, TBitmap& scratch);

} // namespace tonvik::effects
