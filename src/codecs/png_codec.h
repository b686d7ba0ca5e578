// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/bitmap.h"
#include "files/byte_sink.h"
#include "metadata/metadata.h"

namespace tonvik {

enum class PngTarget {
    Natural, // the depth the file has (see TPngImage::Decode)
    Bgra,    // always pf32bit with alpha in the fourth byte, as icons need
    // Always pf32bit, as the Natural picture converted to 32 bits: the alpha in the fourth
    // byte where the Natural one is pf32bit, 0 elsewhere. For a picture an operation
    // follows at once: one bitmap and one pass less.
    Widened,
};

// Decodes a PNG file into `out`; returns whether it was interlaced. `paletteAlpha`, when
// given, receives the opacity of each palette entry of a palette bitmap whose file marks
// some transparent (255 where it gives none), and is emptied otherwise (a Widened picture
// has no palette). EInvalidGraphic on failure, `out` and `paletteAlpha` untouched then.
// With `metadata`, also what the file carried.
bool DecodePng(const std::uint8_t* data, std::size_t size, PngTarget target, TBitmap& out,
               std::vector<std::uint8_t>* paletteAlpha = nullptr,
               ImageMetadata* metadata = nullptr);

// See TPngImage::Encode. The file goes into `out` as the library makes it.
void EncodePng(const TBitmap& bmp, bool interlaced, ByteSink& out,
               const ImageMetadata* metadata = nullptr);
std::vector<std::uint8_t> EncodePng(const TBitmap& bmp, bool interlaced,
                                    const ImageMetadata* metadata = nullptr);

} // namespace tonvik
