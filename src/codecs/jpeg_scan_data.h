// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

namespace tonvik {

// How many bytes of a JPEG file are coded picture data: the bytes after each scan header up
// to the next marker, until the end of the image. Comments, metadata and anything after the
// end of the image are left out, so padding cannot make a file look as if it held more of
// its picture than it does. A file that breaks off counts what it holds.
std::uint64_t JpegScanDataBytes(const std::uint8_t* data, std::size_t size);

} // namespace tonvik
