#include "effects/scratch_result.h"

#include <utility>

namespace tonvik::effects {

void PrepareResult(TBitmap& work, TBitmap& scratch, int width, int height) {
    scratch.Allocate(width, height, PixelFormat::pf32bit);
    scratch.Palette().clear();
    work.SetPixelFormat(PixelFormat::pf32bit);
}

void TakeResult(TBitmap& work, TBitmap& scratch) {
    std::swap(work, scratch);
}

} // namespace tonvik::effects
