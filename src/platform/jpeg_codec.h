#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/byte_sink.h"
#include "platform/metadata.h"

namespace tonvik {

// Decodes a JPEG file into `out` (pf24bit, or pf8bit with a grey palette); returns
// whether the file was progressive. EInvalidGraphic on failure, `out` untouched then.
// With `metadata`, also what the file carried (see JpegMetadataFrom).
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, TBitmap& out,
                ImageMetadata* metadata = nullptr);

// Quality 90 colour JPEG from R, G, B; progressive or baseline; with the metadata blocks
// given (as MetadataForSave prepares them). The file goes into `out` as the library makes
// it.
void EncodeJpeg(const TBitmap& bmp, bool progressive, ByteSink& out,
                const ImageMetadata* metadata = nullptr);
std::vector<std::uint8_t> EncodeJpeg(const TBitmap& bmp, bool progressive,
                                     const ImageMetadata* metadata = nullptr);

} // namespace tonvik
