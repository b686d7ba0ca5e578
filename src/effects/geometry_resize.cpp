// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/limits.h"
#include "effects/column_progress.h"
#include "effects/geometry.h"
#include "effects/geometry_kernels.h"
#include "effects/geometry_sampling.h"
#include "effects/scratch_result.h"

namespace tonvik::effects {

namespace {

constexpr std::uint32_t kBlankPixel = 0x00FFFFFF; // white, fourth byte 0

// With no picture there is nothing to sample: the new picture is white.
void MakeBlankPicture(TBitmap& work, TBitmap& scratch, int newWidth, int newHeight,
                      const ProgressFn& progress) {
    PrepareResult(work, scratch, newWidth, newHeight);
    const ResultRows dst = WriteRows(scratch);
    ColumnProgress report(progress, newWidth, std::int64_t{newWidth} * newHeight);
    for (int y = 0; y < newHeight; ++y) {
        std::fill_n(dst.Row(y), newWidth, kBlankPixel);
        report.Update(std::int64_t{newWidth} * (y + 1));
    }
    TakeResult(work, scratch);
    report.Finish();
}

} // namespace

void CheckResize(int newWidth, int newHeight) {
    if (newWidth < 1 || newHeight < 1) {
        throw Exception("The new size must be at least 1 x 1 pixels (got " +
                        std::to_string(newWidth) + " x " + std::to_string(newHeight) + ")");
    }
    CheckPictureSize(newWidth, newHeight);
}

void ResizeImage(TBitmap& work, TBitmap& scratch, int newWidth, int newHeight,
                 const ProgressFn& progress) {
    CheckResize(newWidth, newHeight);
    if (work.Empty()) {
        MakeBlankPicture(work, scratch, newWidth, newHeight, progress);
        return;
    }
    const int width = work.Width();
    PrepareResult(work, scratch, newWidth, newHeight);
    const SourceRows src = ReadRows(work);
    const ResultRows dst = WriteRows(scratch);
    const NearestSampler rows(work.Height(), newHeight);
    // The column table lives in the last row of the result until that row is made, so
    // the sampling needs no memory of its own; the last row is then sampled in place.
    std::uint32_t* table = dst.Row(newHeight - 1);
    NearestSampler(width, newWidth).FillTable(table);
    const std::size_t rowBytes = std::size_t{4} * newWidth;
    const auto sampleRow = detail::ActiveGeometryKernels().sampleRow;
    ColumnProgress report(progress, newWidth, std::int64_t{newWidth} * newHeight);
    for (int y = 0, lastSource = -1; y < newHeight; ++y) {
        const int source = rows.Source(y);
        if (source == lastSource) {
            std::memcpy(dst.Row(y), dst.Row(y - 1), rowBytes);
        } else if (newWidth == width) {
            std::memcpy(dst.Row(y), src.Row(source), rowBytes);
        } else {
            sampleRow(src.Row(source), table, dst.Row(y), newWidth);
        }
        lastSource = source;
        report.Update(std::int64_t{newWidth} * (y + 1));
    }
    TakeResult(work, scratch);
    report.Finish();
}

} // namespace tonvik::effects
