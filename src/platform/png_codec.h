#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"

namespace tonvik {

enum class PngTarget {
    Natural, // the depth the file has (see TPngImage::Decode)
    Bgra,    // always pf32bit with alpha in the fourth byte, as icons need
};

// Decodes a PNG file into `out`; returns whether it was interlaced. `paletteAlpha`, when
// given, receives the opacity of each palette entry of a palette bitmap whose file marks
// some transparent (255 where it gives none), and is emptied otherwise. EInvalidGraphic
// on failure, `out` and `paletteAlpha` untouched then.
bool DecodePng(const std::uint8_t* data, std::size_t size, PngTarget target, TBitmap& out,
               std::vector<std::uint8_t>* paletteAlpha = nullptr);

// See TPngImage::Encode.
std::vector<std::uint8_t> EncodePng(const TBitmap& bmp, bool interlaced);

} // namespace tonvik
