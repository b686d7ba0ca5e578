// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

namespace tonvik {

// Where the blocks of a raw deflate stream lie.
struct DeflateBlocks {
    std::size_t lastStart = 0; // the bit where the final block begins
    std::size_t end = 0;       // the bit just after it
    std::size_t outBytes = 0;  // how many bytes the stream stands for
};

// Walks the blocks of a raw deflate stream, reading its codes without writing out what
// they stand for: much cheaper than inflating it. False when the stream is not whole and
// valid (it ends early, holds a code or length no stream may, or refers back past its
// start); `blocks` is undefined then.
bool ScanDeflate(const std::uint8_t* data, std::size_t size, DeflateBlocks& blocks);

} // namespace tonvik
