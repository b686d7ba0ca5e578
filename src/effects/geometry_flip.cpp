#include <cstring>

#include "effects/geometry.h"
#include "effects/geometry_frame.h"
#include "effects/geometry_simd.h"

namespace tonvik::effects {

namespace {

void MirrorRow(const std::uint32_t* in, std::uint32_t* out, int width) {
    int x = 0;
#ifdef TONVIK_GEOMETRY_SSE2
    for (; x + 8 <= width; x += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + width - x - 4),
                         _mm_shuffle_epi32(a, _MM_SHUFFLE(0, 1, 2, 3)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + width - x - 8),
                         _mm_shuffle_epi32(b, _MM_SHUFFLE(0, 1, 2, 3)));
    }
#endif
    for (; x < width; ++x) {
        out[width - 1 - x] = in[x];
    }
}

void FlipRows(SourceRows src, ResultRows dst, int width, int height, bool vertical,
              ColumnProgress& report) {
    for (int y = 0; y < height; ++y) {
        if (vertical) {
            std::memcpy(dst.Row(y), src.Row(height - 1 - y), std::size_t{4} * width);
        } else {
            MirrorRow(src.Row(y), dst.Row(y), width);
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
