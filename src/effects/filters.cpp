#include "effects/filters.h"

#include <utility>
#include <vector>

#include "effects/filters_kernels.h"

namespace tonvik::effects {

namespace {

using detail::ActiveFilterKernels;

// Runs a filter over the working picture into `scratch` and swaps the two. Each source row
// is widened once into a ring of three padded rows; row y of the result reads the rows
// y - 1, y and y + 1, the top and bottom rows standing in for their missing neighbours.
template <class T, class Widen, class Row>
void RunFilter(TBitmap& work, TBitmap& scratch, Widen widen, Row row) {
    if (&work == &scratch) {
        TBitmap separate;
        RunFilter<T>(work, separate, widen, row);
        return;
    }
    work.SetPixelFormat(PixelFormat::pf32bit);
    const int w = work.Width();
    const int h = work.Height();
    scratch.Palette().clear();
    scratch.Allocate(w, h, PixelFormat::pf32bit);
    if (w > 0 && h > 0) {
        const std::size_t rowLength = 4 * (static_cast<std::size_t>(w) + 2);
        std::vector<T> ring(3 * rowLength);
        auto slot = [&](int y) { return ring.data() + (y % 3) * rowLength + 4; };
        widen(work.ScanLine(0), w, slot(0));
        for (int y = 0; y < h; ++y) {
            if (y + 1 < h) {
                widen(work.ScanLine(y + 1), w, slot(y + 1));
            }
            const T* up = slot(y > 0 ? y - 1 : y);
            const T* down = slot(y + 1 < h ? y + 1 : y);
            row(up, slot(y), down, w, work.ScanLine(y), scratch.ScanLine(y));
        }
    }
    std::swap(work, scratch);
}

} // namespace

void SharpenImage(TBitmap& work, TBitmap& scratch) {
    const auto& k = ActiveFilterKernels();
    RunFilter<double>(work, scratch, k.widen64, k.sharpenRow);
}

void ReliefImage(TBitmap& work, TBitmap& scratch) {
    const auto& k = ActiveFilterKernels();
    RunFilter<std::int16_t>(work, scratch, k.widen16, k.reliefRow);
}

void BlurImage(TBitmap& work, TBitmap& scratch) {
    const auto& k = ActiveFilterKernels();
    RunFilter<std::int16_t>(work, scratch, k.widen16, k.blurRow);
}

} // namespace tonvik::effects
