// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/filters.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/filters_kernels.h"
#include "effects/scratch_result.h"
#include "effects/streaming.h"
#include "system/parallel.h"

namespace tonvik::effects {

namespace {

using detail::ActiveFilterKernels;

// Three widened rows of one strip of columns, `values` per pixel, each with room for a
// neighbour pixel on either side; pixel x0 of the strip lies on a 32-byte boundary.
template <class T> class RowRing {
public:
    RowRing(int stripWidth, int values)
        : stride_((values * (static_cast<std::size_t>(stripWidth) + 2) + 2 * kLine) / kLine *
                  kLine),
          storage_(3 * stride_ + 2 * kLine) {
        const auto misalignment = reinterpret_cast<std::uintptr_t>(storage_.data()) % 64;
        base_ = storage_.data() + (misalignment == 0 ? 0 : (64 - misalignment) / sizeof(T));
    }

    // Pixel x0 of the strip in the row that holds source row y.
    T* Row(int y) { return base_ + (y % 3) * stride_ + kLine; }

private:
    static constexpr std::size_t kLine = 32 / sizeof(T);
    std::size_t stride_;
    std::vector<T> storage_;
    T* base_ = nullptr;
};

// Widens the strip [x0, x1) of a source row with its neighbour pixels, repeating the edge
// pixel where the picture ends.
template <int kValues, class T, class Widen>
void WidenStrip(const std::uint8_t* src, int width, int x0, int x1, Widen widen, T* row) {
    const int from = std::max(x0 - 1, 0);
    const int to = std::min(x1 + 1, width);
    widen(src + 4 * from, to - from, row + kValues * (from - x0));
    if (x0 == 0) {
        std::copy(row, row + kValues, row - kValues);
    }
    if (x1 == width) {
        T* last = row + kValues * (x1 - 1 - x0);
        std::copy(last, last + kValues, last + kValues);
    }
}

// Runs a filter over the working picture into `scratch` and swaps the two. The picture is
// worked through in strips of columns narrow enough for three widened rows to stay in the
// nearest cache; within a strip each source row is widened once, and row y of the result
// reads the rows y - 1, y and y + 1, the top and bottom rows standing in for their missing
// neighbours.
template <class T, int kValues, class Widen, class Row>
void RunFilter(TBitmap& work, TBitmap& scratch, Widen widen, Row row) {
    if (&work == &scratch) {
        TBitmap separate;
        RunFilter<T, kValues>(work, separate, widen, row);
        return;
    }
    const int w = work.Width();
    const int h = work.Height();
    constexpr int kStrip = static_cast<int>(4096 / (kValues * sizeof(T))) / 16 * 16;
    PrepareResult(work, scratch, w, h);
    if (h == 0) {
        TakeResult(work, scratch);
        return;
    }
    // The strips are independent: the worker threads take them in bands.
    const int strips = (w + kStrip - 1) / kStrip;
    ParallelFor(strips, 1, [&](int first, int last) {
        RowRing<T> ring(kStrip, kValues);
        for (int x0 = first * kStrip; x0 < std::min(w, last * kStrip); x0 += kStrip) {
            const int x1 = std::min(x0 + kStrip, w);
            const int from = std::max(x0 - 1, 0);
            const int to = std::min(x1 + 1, w);
            WidenStrip<kValues>(work.ScanLine(0), w, x0, x1, widen, ring.Row(0));
            for (int y = 0; y < h; ++y) {
                if (y + 1 < h) {
                    WidenStrip<kValues>(work.ScanLine(y + 1), w, x0, x1, widen, ring.Row(y + 1));
                }
                // The rows of a strip lie far apart in memory: ask for those needed a few
                // rows on.
                if (y + 4 < h) {
                    detail::PrefetchForWrite(work.ScanLine(y + 4), 4 * from, 4 * to);
                }
                if (y + 3 < h) {
                    detail::PrefetchForWrite(scratch.ScanLine(y + 3), 4 * x0, 4 * x1);
                }
                row(ring.Row(y > 0 ? y - 1 : y), ring.Row(y), ring.Row(y + 1 < h ? y + 1 : y),
                    x1 - x0, work.ScanLine(y) + 4 * x0, scratch.ScanLine(y) + 4 * x0);
            }
        }
    });
    TakeResult(work, scratch);
}

} // namespace

void SharpenImage(TBitmap& work, TBitmap& scratch) {
    const auto& k = ActiveFilterKernels();
    RunFilter<double, 3>(work, scratch, k.widenColours, k.sharpenRow);
}

void ReliefImage(TBitmap& work, TBitmap& scratch) {
    const auto& k = ActiveFilterKernels();
    RunFilter<std::int16_t, 4>(work, scratch, k.widen16, k.reliefRow);
}

void BlurImage(TBitmap& work, TBitmap& scratch) {
    const auto& k = ActiveFilterKernels();
    RunFilter<std::int16_t, 4>(work, scratch, k.widen16, k.blurRow);
}

} // namespace tonvik::effects
