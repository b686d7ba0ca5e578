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

// Reads and writes PNG files through libpng. Remembers whether the last file it read was
// interlaced; what it writes next is interlaced (Adam7) exactly then.
class TPngImage {
public:
    // Decodes into `out` at its natural depth: palette files as pf1bit/pf4bit/pf8bit with
    // their palette (2 bits widened to 4), grey as pf8bit with a grey palette, grey+alpha
    // and RGBA as pf32bit (alpha in the fourth byte), RGB as pf24bit; 16-bit samples are
    // reduced to 8. EInvalidGraphic on failure; `out` and the flag are untouched then.
    // With `metadata`, also what the file carried besides the picture. With `widen`, every
    // picture comes at 32 bits per pixel as its conversion would make it (see
    // PngTarget::Widened).
    void Decode(const std::uint8_t* data, std::size_t size, TBitmap& out,
                ImageMetadata* metadata = nullptr, bool widen = false);
    void LoadFromFile(const std::string& path, TBitmap& out, ImageMetadata* metadata = nullptr,
                      bool widen = false);

    // Colour type 2 from 16 bits per pixel and more, type 3 with the bitmap's palette
    // below; a tRNS chunk naming black (for a palette, the first black entry); deflate
    // level 7 with the Sub filter on every row.
    // With `metadata` (as MetadataForSave prepares it) written into the file.
    std::vector<std::uint8_t> Encode(const TBitmap& bmp,
                                     const ImageMetadata* metadata = nullptr) const;
    void SaveToFile(const TBitmap& bmp, const std::string& path,
                    const ImageMetadata* metadata = nullptr) const;

    bool Interlaced = false;
    // For a palette picture read last whose file marks some entries transparent: the
    // opacity of each entry. Empty otherwise.
    std::vector<std::uint8_t> PaletteAlpha;
};

} // namespace tonvik
