// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>

#include "effects/column_progress.h"
#include "effects/geometry.h"
#include "effects/geometry_kernels.h"
#include "effects/scratch_result.h"
#include "system/parallel.h"

// The source is turned in strips one cache line wide, so the strip's rows of the result
// stay in cache while they are filled; the columns past the last whole group of four go
// pixel by pixel.
namespace tonvik::effects {

namespace {

constexpr int kStripWidth = 16;

// The strips are independent: the worker threads take them one at a time, so the calling
// thread, which reports the progress, keeps taking its share.
void TurnColumns(const detail::QuarterTurn& turn, ColumnProgress& report) {
    const auto turnStrip = detail::ActiveGeometryKernels().turnStrip;
    const int fullColumns = turn.width & ~3;
    const int strips = (fullColumns + kStripWidth - 1) / kStripWidth;
    ParallelFor(strips, 1, [&](int first, int last) {
        for (int x = first * kStripWidth; x < std::min(fullColumns, last * kStripWidth);
             x += kStripWidth) {
            const int end = std::min(x + kStripWidth, fullColumns);
            turnStrip(turn, x, end);
            report.Add(std::int64_t{end - x} * turn.height);
        }
    });
    turn.Rect(fullColumns, turn.width, 0, turn.height);
}

} // namespace

void TurnImage(TBitmap& work, TBitmap& scratch, bool right, const ProgressFn& progress) {
    const int width = work.Width();
    const int height = work.Height();
    PrepareResult(work, scratch, height, width);
    ColumnProgress report(progress, width, std::int64_t{width} * height);
    if (!work.Empty()) {
        TurnColumns({ReadRows(work), WriteRows(scratch), width, height, right}, report);
    }
    TakeResult(work, scratch);
    report.Finish();
}

} // namespace tonvik::effects
