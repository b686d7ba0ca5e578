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

// Decodes a JPEG file into `out` (pf24bit, or pf8bit with a grey palette); returns
// whether the file was progressive. EInvalidGraphic on failure, `out` untouched then.
// With `metadata`, also what the file carried (see JpegMetadataFrom). With `widen`, a
// YCbCr or RGB picture comes as pf32bit with the fourth byte 0, as its first operation
// makes it: one pass less where an operation is sure to follow.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, TBitmap& out,
                ImageMetadata* metadata = nullptr, bool widen = false);

// Quality 90 colour JPEG from R, G, B; progressive or baseline; with the metadata blocks
// given (as MetadataForSave prepares them). The file goes into `out` as the library makes
// it.
void EncodeJpeg(const TBitmap& bmp, bool progressive, ByteSink& out,
                const ImageMetadata* metadata = nullptr);
std::vector<std::uint8_t> EncodeJpeg(const TBitmap& bmp, bool progressive,
                                     const ImageMetadata* metadata = nullptr);

} // namespace tonvik
