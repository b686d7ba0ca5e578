#include <cstring>

#include "effects/column_progress.h"
#include "effects/geometry.h"
#include "effects/geometry_kernels.h"
#include "effects/scratch_result.h"

namespace tonvik::effects {

namespace {

void FlipRows(SourceRows src, ResultRows dst, int width, int height, bool vertical,
              ColumnProgress& report) {
    const auto mirrorRow = detail::ActiveGeometryKernels().mirrorRow;
    for (int y = 0; y < height; ++y) {
        if (vertical) {
            std::memcpy(dst.Row(y), src.Row(height - 1 - y), std::size_t{4} * width);
        } else {
            mirrorRow(src.Row(y), dst.Row(y), width);
        }
        report.Update(std::int64_t{width} * (y + 1));
    }
}

} // namespace

void FlipImage(TBitmap& work, TBitmap& scratch, bool vertical, const ProgressFn& progress) {
    const int width = work.Width();
    const int height = work.Height();
    PrepareResult(work, scratch, width, height);
    ColumnProgress report(progress, width, std::int64_t{width} * height);
    if (!work.Empty()) {
        FlipRows(ReadRows(work), WriteRows(scratch), width, height, vertical, report);
    }
    TakeResult(work, scratch);
    report.Finish();
}

} // namespace tonvik::effects
