// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "system/parallel.h"

// Streaming loops that do real work per byte outrun what the processor fetches ahead on
// its own: without help a saturation pass over 96 MB waits on memory for three quarters
// of its time. PrefetchForWrite asks for memory ahead; Streamed runs a kernel over a
// picture block by block, asking for the next block while the current one is worked on.
namespace tonvik::effects::detail {

// Asks for the bytes [from, to) of `base`, to be read and written soon.
inline void PrefetchForWrite(const std::uint8_t* base, std::size_t from, std::size_t to) {
#if defined(__GNUC__) || defined(__clang__)
    for (std::size_t offset = from; offset < to; offset += 64) {
        __builtin_prefetch(base + offset, 1, 3);
    }
#else
    (void)base, (void)from, (void)to;
#endif
}

// Pixels per block: 1 KB, small enough for the next block's requests to be in flight
// together, large enough to keep the loops' set-up cost small.
constexpr std::size_t kStreamBlock = 256;

// Runs kernel(first pixel, count) over `count` pixels of 4 bytes in blocks, fetching
// each next block ahead. Runs of kStreamBand pixels go to the worker threads: the
// kernels work pixel by pixel, so where a run starts changes nothing.
constexpr std::size_t kStreamBand = std::size_t{1} << 16;

template <class Kernel> void Streamed(std::uint8_t* px, std::size_t count, Kernel kernel) {
    const int bands = static_cast<int>((count + kStreamBand - 1) / kStreamBand);
    ParallelFor(bands, 1, [&](int first, int last) {
        const std::size_t begin = first * kStreamBand;
        const std::size_t end = std::min(count, last * kStreamBand);
        for (std::size_t i = begin; i < end; i += kStreamBlock) {
            const std::size_t n = std::min(kStreamBlock, end - i);
            const std::size_t next = i + n;
            PrefetchForWrite(px, 4 * next, 4 * std::min(end, next + kStreamBlock));
            kernel(px + 4 * i, n);
        }
    });
}

} // namespace tonvik::effects::detail
