/*
 * Prepares and swaps the two bitmaps around a geometry pass, exposes their pixels as rows and
 * limits how often progress is reported.
 */
#include "effects/geometry_frame.h"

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

SourceRows ReadRows(const TBitmap& bmp) {
    return {reinterpret_cast<const std::uint32_t*>(bmp.ScanLine(0)),
            static_cast<std::ptrdiff_t>(bmp.Stride() / 4)};
}

ResultRows WriteRows(TBitmap& bmp) {
    return {reinterpret_cast<std::uint32_t*>(bmp.ScanLine(0)),
            static_cast<std::ptrdiff_t>(bmp.Stride() / 4)};
}

void ColumnProgress::Update(std::int64_t pixelsDone) {
    // The total is left to Finish. With zero pixels this returns before the division below.
    if (!fn_ || pixelsDone >= pixels_ || pixelsDone - reported_ < kPixelsPerReport) {
        return;
    }
    reported_ = pixelsDone;
    // The product is 64-bit: 6000 columns at 12 of 24 million pixels gives 3000.
    fn_(static_cast<int>(columns_ * pixelsDone / pixels_));
}

void ColumnProgress::Finish() const {
    if (fn_) {
        fn_(columns_);
    }
}

} // namespace tonvik::effects
