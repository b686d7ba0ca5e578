// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/ico_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/limits.h"

namespace tonvik {

namespace {

struct Tap {
    int index;
    float weight;
};

// For each of `to` new positions along one axis, the old positions and their weights.
std::vector<std::vector<Tap>> Taps(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
    const double scale = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        std::vector<Tap>& t = taps[static_cast<std::size_t>(i)];
        if (to < from) {
            const double begin = i * scale, end = (i + 1) * scale;
            for (int j = static_cast<int>(begin); j < from && j < end; ++j) {
                const double overlap = std::min<double>(end, j + 1) - std::max<double>(begin, j);
                if (overlap > 0) {
                    t.push_back({j, static_cast<float>(overlap / scale)});
                }
            }
        } else {
            const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, from - 1.0);
            const int j = static_cast<int>(centre);
            const double f = centre - j;
            t.push_back({j, static_cast<float>(1 - f)});
            if (f > 0 && j + 1 < from) {
                t.push_back({j + 1, static_cast<float>(f)});
            }
        }
    }
    return taps;
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The picture being scaled, the result, one source-wide row of sums and the tap tables.
std::uint64_t MemoryNeeded(const TBitmap& src, int width, int height) {
    const std::uint64_t taps = 2 * (std::uint64_t(src.Width()) + width + src.Height() + height);
    return RowBytes(src.Width(), src.GetPixelFormat()) * std::uint64_t(src.Height()) +
           RowBytes(width, PixelFormat::pf32bit) * std::uint64_t(height) +
           4 * sizeof(float) * std::uint64_t(src.Width()) + taps * sizeof(Tap) +
           (std::uint64_t(width) + height) * sizeof(std::vector<Tap>);
}

bool SameTaps(const std::vector<Tap>& a, const std::vector<Tap>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Tap& x, const Tap& y) {
        return x.index == y.index && x.weight == y.weight;
    });
}

} // namespace

void ScaleBgra(const TBitmap& src, int width, int height, TBitmap& out) {
    CheckPictureBytes(width, height, MemoryNeeded(src, width, height));
    const auto across = Taps(src.Width(), width);
    const auto down = Taps(src.Height(), height);
    TBitmap result;
    result.Allocate(width, height, PixelFormat::pf32bit);
    // One source-wide row of alpha-weighted sums at a time keeps the memory small. Rows
    // that take the same source rows with the same weights (all of them, when one row is
    // stretched) share the sums instead of passing over the source again.
    std::vector<float> sums(4 * static_cast<std::size_t>(src.Width()));
    for (int y = 0; y < height; ++y) {
        if (y > 0 &&
            SameTaps(down[static_cast<std::size_t>(y)], down[static_cast<std::size_t>(y - 1)])) {
            std::memcpy(result.ScanLine(y), result.ScanLine(y - 1), 4 * std::size_t(width));
            continue;
        }
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (const Tap& ty : down[static_cast<std::size_t>(y)]) {
            const std::uint8_t* in = src.ScanLine(ty.index);
            for (int x = 0; x < src.Width(); ++x, in += 4) {
                const float a = in[3] * ty.weight;
                float* s = &sums[4 * static_cast<std::size_t>(x)];
                s[0] += in[0] * a;
                s[1] += in[1] * a;
                s[2] += in[2] * a;
                s[3] += a;
            }
        }
        std::uint8_t* o = result.ScanLine(y);
        for (int x = 0; x < width; ++x, o += 4) {
            float b = 0, g = 0, r = 0, a = 0;
            for (const Tap& tx : across[static_cast<std::size_t>(x)]) {
                const float* s = &sums[4 * static_cast<std::size_t>(tx.index)];
                b += s[0] * tx.weight;
                g += s[1] * tx.weight;
                r += s[2] * tx.weight;
                a += s[3] * tx.weight;
            }
            o[0] = a > 0 ? ToByte(b / a) : 0;
            o[1] = a > 0 ? ToByte(g / a) : 0;
            o[2] = a > 0 ? ToByte(r / a) : 0;
            o[3] = ToByte(a);
        }
    }
    out = std::move(result);
}

} // namespace tonvik
