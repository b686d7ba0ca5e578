#include <cstring>
#include <string>

#include "effects/geometry.h"
#include "effects/geometry_frame.h"
#include "effects/geometry_sampling.h"
#include "platform/errors.h"

namespace tonvik::effects {

void CheckResize(const TBitmap& work, int newWidth, int newHeight) {
    if (work.Empty()) {
        throw Exception("There is no picture to resize: open a picture first");
    }
    if (newWidth < 1 || newHeight < 1) {
        throw Exception("The new size must be at least 1 x 1 pixels (got " +
                        std::to_string(newWidth) + " x " + std::to_string(newHeight) + ")");
    }
    CheckPictureSize(newWidth, newHeight);
}

void ResizeImage(TBitmap& work, TBitmap& scratch, int newWidth, int newHeight,
                 const ProgressFn& progress) {
    CheckResize(work, newWidth, newHeight);
    const int width = work.Width();
    PrepareResult(work, scratch, newWidth, newHeight);
    const SourceRows src = ReadRows(work);
    const ResultRows dst = WriteRows(scratch);
    const NearestSampler columns(width, newWidth);
    const NearestSampler rows(work.Height(), newHeight);
    const std::size_t rowBytes = std::size_t{4} * newWidth;
    ColumnProgress report(progress, newWidth, std::int64_t{newWidth} * newHeight);
    for (int y = 0, lastSource = -1; y < newHeight; ++y) {
        const int source = rows.Source(y);
        if (source == lastSource) {
            std::memcpy(dst.Row(y), dst.Row(y - 1), rowBytes);
        } else if (newWidth == width) {
            std::memcpy(dst.Row(y), src.Row(source), rowBytes);
        } else {
            columns.SampleRow(src.Row(source), dst.Row(y));
        }
        lastSource = source;
        report.Update(std::int64_t{newWidth} * (y + 1));
    }
    TakeResult(work, scratch);
    report.Finish();
}

} // namespace tonvik::effects
