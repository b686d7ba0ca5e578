#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"

namespace tonvik {

// Decodes a JPEG file into `out` (pf24bit, or pf8bit with a grey palette); returns
// whether the file was progressive. EInvalidGraphic on failure, `out` untouched then.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, TBitmap& out);

// Quality 90 colour JPEG from R, G, B; progressive or baseline.
std::vector<std::uint8_t> EncodeJpeg(const TBitmap& bmp, bool progressive);

} // namespace tonvik
