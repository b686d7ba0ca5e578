#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/geometry.h"
#include "platform/bitmap.h"

// What the quarter turns, mirrors and resizing share: the result bitmap, whole-pixel
// rows and the progress reports.
namespace tonvik::effects {

// Makes `scratch` a width x height pf32bit picture (reusing its memory) and brings `work`
// to pf32bit. The scratch goes first, so a failure there leaves the picture as it was.
void PrepareResult(TBitmap& work, TBitmap& scratch, int width, int height);

// The result in `scratch` becomes the working picture; the old one stays in `scratch`.
void TakeResult(TBitmap& work, TBitmap& scratch);

// A pf32bit picture as rows of whole pixels.
template <typename Pixel> struct PixelRows {
    Pixel* base;
    std::ptrdiff_t stride; // in pixels

    Pixel* Row(int y) const { return base + y * stride; }
};

using SourceRows = PixelRows<const std::uint32_t>;
using ResultRows = PixelRows<std::uint32_t>;

SourceRows ReadRows(const TBitmap& bmp);
ResultRows WriteRows(TBitmap& bmp);

// Turns the pixels done so far into columns for the caller's callback. It is called
// about every 128 K pixels (well under a millisecond of work), so the window can keep
// painting without a call per column, and once at the end with the total.
class ColumnProgress {
public:
    ColumnProgress(const ProgressFn& fn, int columns, std::int64_t pixels)
        : fn_(fn), columns_(columns), pixels_(pixels) {}

    void Update(std::int64_t pixelsDone);
    void Finish() const;

private:
    static constexpr std::int64_t kPixelsPerReport = std::int64_t{1} << 17;

    const ProgressFn& fn_;
    int columns_;
    std::int64_t pixels_;
    std::int64_t reported_ = 0;
};

} // namespace tonvik::effects
