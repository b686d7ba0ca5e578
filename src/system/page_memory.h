// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

namespace tonvik {

// Blocks of whole pages taken straight from the system, for pixel memory large enough that
// huge pages pay: the first touch of a fresh 96 MB block otherwise costs far more in page
// faults than the work done on it.

// One huge page: the size a block is rounded to and the boundary it starts on.
constexpr std::size_t kHugePage = std::size_t{1} << 21; // 2 MiB

// `size` bytes (a multiple of kHugePage) of zeroed memory starting on a kHugePage boundary,
// with huge pages asked for where the system has them. Null where the system maps no such
// blocks (the caller then allocates as usual); raises std::bad_alloc when there is no
// memory for it.
std::uint8_t* MapHugePageBlock(std::size_t size);
// Gives back a block from MapHugePageBlock.
void UnmapHugePageBlock(std::uint8_t* block, std::size_t size);

} // namespace tonvik
