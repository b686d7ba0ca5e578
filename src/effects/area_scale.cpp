// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/area_scale.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "system/parallel.h"

// Separable: each result row first sums the source rows it covers into one row of 16-bit
// values (channel x 256, fixed-point weights that add up to 256), then each result pixel
// sums the columns it covers of that row. The row pass is the bulk of the work and runs
// over whole rows of bytes, which the compiler vectorises.
namespace tonvik::effects {

namespace {

constexpr int kOne = 256; // the weights of one result pixel add up to this

// For each result index: the first source index it covers and its weights, one per
// source index from there on.
struct Taps {
    std::vector<int> first;
    std::vector<int> offset; // weights of result i: weights[offset[i] .. offset[i + 1])
    std::vector<std::uint16_t> weights;

    int Count(int i) const { return offset[i + 1] - offset[i]; }
    const std::uint16_t* Weights(int i) const { return weights.data() + offset[i]; }
};

// In units of 1/dst of a source pixel, source pixel c spans [c * dst, (c + 1) * dst) and
// result pixel i spans [i * src, (i + 1) * src); a weight is the overlap over src.
Taps MakeTaps(int src, int dst) {
    Taps taps;
    taps.first.resize(dst);
    taps.offset.resize(dst + 1);
    for (int i = 0; i < dst; ++i) {
        const std::int64_t lo = std::int64_t{i} * src;
        const std::int64_t hi = lo + src;
        const int c0 = static_cast<int>(lo / dst);
        const int c1 = static_cast<int>((hi - 1) / dst);
        taps.first[i] = c0;
        taps.offset[i] = static_cast<int>(taps.weights.size());
        int sum = 0;
        std::size_t largest = taps.weights.size();
        int largestWeight = -1;
        for (int c = c0; c <= c1; ++c) {
            const std::int64_t overlap =
                std::min(hi, std::int64_t{c + 1} * dst) - std::max(lo, std::int64_t{c} * dst);
            const int w = static_cast<int>((overlap * kOne + src / 2) / src);
            if (w > largestWeight) {
                largest = taps.weights.size();
                largestWeight = w;
            }
            taps.weights.push_back(static_cast<std::uint16_t>(w));
            sum += w;
        }
        // Rounding may leave the sum a little off: the largest weight takes the rest.
        taps.weights[largest] = static_cast<std::uint16_t>(taps.weights[largest] + kOne - sum);
    }
    taps.offset[dst] = static_cast<int>(taps.weights.size());
    return taps;
}

// sums[i] = sum over the taps of weight x row[i], for every byte of a row.
void SumRows(const TBitmap& src, const Taps& rows, int y, std::uint16_t* sums, std::size_t n) {
    const std::uint16_t* w = rows.Weights(y);
    const int first = rows.first[y];
    {
        const std::uint8_t* row = src.ScanLine(first);
        const std::uint16_t w0 = w[0];
        for (std::size_t i = 0; i < n; ++i) {
            sums[i] = static_cast<std::uint16_t>(w0 * row[i]);
        }
    }
    for (int t = 1; t < rows.Count(y); ++t) {
        const std::uint8_t* row = src.ScanLine(first + t);
        const std::uint16_t wt = w[t];
        for (std::size_t i = 0; i < n; ++i) {
            sums[i] = static_cast<std::uint16_t>(sums[i] + wt * row[i]);
        }
    }
}

// Bpp bytes per source pixel, blue, green, red first; Channels of them averaged (4: the
// fourth too), the fourth byte of the result 0xFF otherwise.
template <int Bpp, int Channels>
void SumColumns(const std::uint16_t* sums, const Taps& columns, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const std::uint16_t* w = columns.Weights(x);
        const std::uint16_t* in = sums + std::size_t{Bpp} * columns.first[x];
        std::uint32_t acc[Channels];
        std::fill(acc, acc + Channels, std::uint32_t{kOne * kOne / 2});
        for (int t = 0; t < columns.Count(x); ++t) {
            for (int k = 0; k < Channels; ++k) {
                acc[k] += std::uint32_t{w[t]} * in[Bpp * t + k];
            }
        }
        for (int k = 0; k < Channels; ++k) {
            out[4 * x + k] = static_cast<std::uint8_t>(acc[k] >> 16);
        }
        if constexpr (Channels == 3) {
            out[4 * x + 3] = 0xFF;
        }
    }
}

} // namespace

void AreaScale(const TBitmap& src, std::uint8_t* out, std::ptrdiff_t stride, int width, int height,
               bool averageFourth) {
    if (src.Empty() || width <= 0 || height <= 0) {
        return;
    }
    const bool wide = src.GetPixelFormat() == PixelFormat::pf32bit;
    if (!wide && src.GetPixelFormat() != PixelFormat::pf24bit) {
        TBitmap copy;
        copy.Assign(src);
        copy.SetPixelFormat(PixelFormat::pf32bit);
        AreaScale(copy, out, stride, width, height, averageFourth);
        return;
    }
    const Taps rows = MakeTaps(src.Height(), height);
    const Taps columns = MakeTaps(src.Width(), width);
    const std::size_t n = std::size_t{wide ? 4U : 3U} * src.Width();
    ParallelFor(height, BandGrain(height, 8), [&](int begin, int end) {
        std::vector<std::uint16_t> sums(n);
        for (int y = begin; y < end; ++y) {
            SumRows(src, rows, y, sums.data(), n);
            std::uint8_t* row = out + y * stride;
            if (wide && averageFourth) {
                SumColumns<4, 4>(sums.data(), columns, width, row);
            } else if (wide) {
                SumColumns<4, 3>(sums.data(), columns, width, row);
            } else {
                SumColumns<3, 3>(sums.data(), columns, width, row);
            }
        }
    });
}

} // namespace tonvik::effects
