// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/bitmap.h"
#include "metadata/metadata.h"

namespace tonvik {

// Reads and writes JPEG files through libjpeg-turbo. Remembers whether the last file it
// read was progressive; what it writes next is progressive exactly then.
class TJpegImage {
public:
    // Decodes into `out`: pf24bit for colour (CMYK and Adobe files converted), pf8bit
    // with a grey palette for grey files. EInvalidGraphic on failure; `out` and the
    // progressive flag are untouched then.
    // With `metadata`, also what the file carried besides the picture. With `widen`,
    // colour comes at 32 bits per pixel (see DecodeJpeg).
    void Decode(const std::uint8_t* data, std::size_t size, TBitmap& out,
                ImageMetadata* metadata = nullptr, bool widen = false);
    void LoadFromFile(const std::string& path, TBitmap& out, ImageMetadata* metadata = nullptr,
                      bool widen = false);

    // Quality 90, colour (never grey), from R, G, B; the fourth byte is not written.
    // With `metadata` (as MetadataForSave prepares it) written into the file.
    std::vector<std::uint8_t> Encode(const TBitmap& bmp,
                                     const ImageMetadata* metadata = nullptr) const;
    void SaveToFile(const TBitmap& bmp, const std::string& path,
                    const ImageMetadata* metadata = nullptr) const;

    bool ProgressiveEncoding = false;
};

} // namespace tonvik
