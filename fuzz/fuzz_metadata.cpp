// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstddef>
#include <cstdint>

#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"
#include "core/errors.h"
#include "metadata/metadata.h"
#include "metadata/orientation.h"

// A JPEG or PNG file (the signature tells which) read with its metadata, turned upright,
// and written back with the metadata brought up to date, as loading and saving do.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool png = size >= 1 && data[0] == 0x89;
    tonvik::TBitmap bmp;
    tonvik::ImageMetadata metadata;
    try {
        if (png) {
            tonvik::DecodePng(data, size, tonvik::PngTarget::Natural, bmp, nullptr, &metadata);
        } else {
            tonvik::DecodeJpeg(data, size, bmp, &metadata);
        }
    } catch (const tonvik::Exception&) {
        return 0;
    }
    const tonvik::MetadataReport report = tonvik::CheckMetadata(metadata);
    if (static_cast<std::int64_t>(bmp.Width()) * bmp.Height() > 65536) {
        return 0;
    }
    tonvik::ApplyOrientation(bmp, report.orientation);
    const tonvik::ImageMetadata saved =
        tonvik::MetadataForSave(metadata, bmp.Width(), bmp.Height());
    tonvik::EncodeJpeg(bmp, false, &saved);
    tonvik::EncodePng(bmp, false, &saved);
    return 0;
}
