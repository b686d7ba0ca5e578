// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstddef>
#include <cstdint>
#include <string>

#include "metadata/metadata.h"

// The input as an EXIF block and as an XMP packet, through the checks made on loading and
// the updates made on saving.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tonvik::ImageMetadata metadata;
    metadata.exif.assign(data, data + size);
    metadata.xmp.assign(reinterpret_cast<const char*>(data), size);
    tonvik::MetadataForSave(metadata, 640, 480);
    tonvik::CheckMetadata(metadata);
    return 0;
}
