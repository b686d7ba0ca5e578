// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/page_memory.h"

namespace tonvik {

// Windows has no transparent huge pages: large pages go only to a process holding the
// lock-pages-in-memory privilege, which ordinary users lack, and come unzeroed from a
// separate pool. A block of ordinary pages would be no better than the usual allocation,
// so the caller always takes that.
std::uint8_t* MapHugePageBlock(std::size_t /*size*/) {
    return nullptr;
}

void UnmapHugePageBlock(std::uint8_t* /*block*/, std::size_t /*size*/) {}

} // namespace tonvik
