// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/page_memory.h"

#include <new>

#include <sys/mman.h>

namespace tonvik {

// The block is mapped a huge page larger than asked and the ends cut off, so that it
// starts on a huge page boundary and no part of it falls outside whole huge pages. Newer
// kernels place large mappings so by themselves; older ones only on page boundaries.
std::uint8_t* MapHugePageBlock(std::size_t size) {
    const std::size_t spare = kHugePage;
    void* p =
        mmap(nullptr, size + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto* start = static_cast<std::uint8_t*>(p);
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    const std::size_t head = (at + kHugePage - 1) / kHugePage * kHugePage - at;
    if (head > 0) {
        munmap(start, head);
    }
    if (spare - head > 0) {
        munmap(start + head + size, spare - head);
    }
    std::uint8_t* block = start + head;
#ifdef MADV_HUGEPAGE
    madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void UnmapHugePageBlock(std::uint8_t* block, std::size_t size) {
    munmap(block, size);
}

} // namespace tonvik
