// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tonvik {

// Puts the unfiltered bytes of row y (rowBytes of them) at `out`; called from several
// threads at once for different rows.
using PngRowSource = std::function<void(int y, std::uint8_t* out)>;
// Takes the next part of the compressed stream.
using PngStreamSink = std::function<void(const std::uint8_t* data, std::size_t size)>;

constexpr std::size_t kPngPieceBytes = std::size_t{1} << 20;

// The image data of a non-interlaced PNG: every row with the Sub filter (bytes
// `bytesPerPixel` apart, at least 1), deflated at `level` into one zlib stream. The rows
// are cut into pieces of about `pieceBytes` that libdeflate compresses each on its own, on
// the worker threads where there are several; the pieces are joined at byte boundaries
// the way a sync flush joins them, and each goes to `sink` as soon as it and those before
// it are done. The bytes made do not depend on the number of threads.
void DeflatePngRows(int height, std::size_t rowBytes, int bytesPerPixel, int level,
                    const PngRowSource& row, const PngStreamSink& sink,
                    std::size_t pieceBytes = kPngPieceBytes);

} // namespace tonvik
