#include <algorithm>

#include "effects/geometry.h"
#include "effects/geometry_frame.h"
#include "effects/geometry_simd.h"

// A quarter turn is a transpose with one axis reversed: the source pixel (x, y) goes to
// (H-1-y, x) turning right and to (y, W-1-x) turning left. The source is read in strips
// one cache line wide, top to bottom in 4 x 4 blocks, so the strip's rows of the result
// stay in cache while they are filled.
namespace tonvik::effects {

namespace {

constexpr int kStripWidth = 16;

struct Turn {
    SourceRows src;
    ResultRows dst;
    int width;
    int height;
    bool right;

    std::uint32_t* Target(int x, int y) const {
        return right ? dst.Row(x) + (height - 1 - y) : dst.Row(width - 1 - x) + y;
    }

    // Any rectangle of the source, pixel by pixel: the picture's ragged edges.
    void Rect(int x0, int x1, int y0, int y1) const {
        for (int x = x0; x < x1; ++x) {
            for (int y = y0; y < y1; ++y) {
                *Target(x, y) = src.Row(y)[x];
            }
        }
    }

    // The 4 x 4 block whose top-left source pixel is (x, y).
    void Block(int x, int y) const {
#ifdef TONVIK_GEOMETRY_SSE2
        auto load = [&](int row) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src.Row(row) + x));
        };
        // Turning right the result rows run bottom to top through the source rows.
        const __m128i r0 = load(right ? y + 3 : y);
        const __m128i r1 = load(right ? y + 2 : y + 1);
        const __m128i r2 = load(right ? y + 1 : y + 2);
        const __m128i r3 = load(right ? y : y + 3);
        const __m128i t0 = _mm_unpacklo_epi32(r0, r1);
        const __m128i t1 = _mm_unpacklo_epi32(r2, r3);
        const __m128i t2 = _mm_unpackhi_epi32(r0, r1);
        const __m128i t3 = _mm_unpackhi_epi32(r2, r3);
        const __m128i columns[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                                    _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
        for (int i = 0; i < 4; ++i) {
            std::uint32_t* out = Target(x + i, right ? y + 3 : y);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), columns[i]);
        }
#else
        Rect(x, x + 4, y, y + 4);
#endif
    }

    // Source columns [x0, x1), a multiple of 4 wide, over every row.
    void Strip(int x0, int x1) const {
        const int fullRows = height & ~3;
        for (int y = 0; y < fullRows; y += 4) {
            for (int x = x0; x < x1; x += 4) {
                Block(x, y);
            }
        }
        Rect(x0, x1, fullRows, height);
    }

    void Run(ColumnProgress& report) const {
        const int fullColumns = width & ~3;
        for (int x = 0; x < fullColumns; x += kStripWidth) {
            const int end = std::min(x + kStripWidth, fullColumns);
            Strip(x, end);
            report.Update(std::int64_t{end} * height);
        }
        Rect(fullColumns, width, 0, height);
    }
};

} // namespace

void TurnImage(TBitmap& work, TBitmap& scratch, bool right, const ProgressFn& progress) {
    const int width = work.Width();
    const int height = work.Height();
    PrepareResult(work, scratch, height, width);
    ColumnProgress report(progress, width, std::int64_t{width} * height);
    if (!work.Empty()) {
        Turn{ReadRows(work), WriteRows(scratch), width, height, right}.Run(report);
    }
    TakeResult(work, scratch);
    report.Finish();
}

} // namespace tonvik::effects
