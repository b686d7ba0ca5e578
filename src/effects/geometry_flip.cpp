// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/column_progress.h"
#include "effects/geometry.h"
#include "effects/geometry_kernels.h"
#include "effects/pixel_rows.h"

namespace tonvik::effects {

namespace {

// Top and bottom rows trade places pair by pair through one row of scratch.
void SwapRows(ResultRows rows, int width, int height, ColumnProgress& report) {
    const std::size_t bytes = std::size_t{4} * width;
    std::vector<std::uint32_t> spare(static_cast<std::size_t>(width));
    for (int y = 0; y < height / 2; ++y) {
        std::uint32_t* top = rows.Row(y);
        std::uint32_t* bottom = rows.Row(height - 1 - y);
        std::memcpy(spare.data(), top, bytes);
        std::memcpy(top, bottom, bytes);
        std::memcpy(bottom, spare.data(), bytes);
        report.Update(std::int64_t{width} * 2 * (y + 1));
    }
}

void MirrorRows(ResultRows rows, int width, int height, ColumnProgress& report) {
    const auto mirrorRow = detail::ActiveGeometryKernels().mirrorRow;
    std::vector<std::uint32_t> spare(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::copy(rows.Row(y), rows.Row(y) + width, spare.data());
        mirrorRow(spare.data(), rows.Row(y), width);
        report.Update(std::int64_t{width} * (y + 1));
    }
}

} // namespace

// In place: a mirror needs no second picture (96 MB at 24 megapixels) to be allocated and
// written, only a row; the scratch bitmap is left as it is.
void FlipImage(TBitmap& work, TBitmap& /*scratch*/, bool vertical, const ProgressFn& progress) {
    work.SetPixelFormat(PixelFormat::pf32bit);
    const int width = work.Width();
    const int height = work.Height();
    ColumnProgress report(progress, width, std::int64_t{width} * height);
    if (!work.Empty()) {
        if (vertical) {
            SwapRows(WriteRows(work), width, height, report);
        } else {
            MirrorRows(WriteRows(work), width, height, report);
        }
    }
    report.Finish();
}

} // namespace tonvik::effects
