// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/png_image.h"

#include "codecs/png_codec.h"
#include "files/atomic_file_writer.h"
#include "files/file_io.h"
#include "files/mapped_file.h"

namespace tonvik {

void TPngImage::Decode(const std::uint8_t* data, std::size_t size, TBitmap& out,
                       ImageMetadata* metadata, bool widen) {
    Interlaced = DecodePng(data, size, widen ? PngTarget::Widened : PngTarget::Natural, out,
                           &PaletteAlpha, metadata);
}

void TPngImage::LoadFromFile(const std::string& path, TBitmap& out, ImageMetadata* metadata,
                             bool widen) {
    // The flags change only once the whole load stands: a file that changed while it was
    // read is refused after its bytes decoded well.
    bool interlaced = false;
    std::vector<std::uint8_t> paletteAlpha;
    const PngTarget target = widen ? PngTarget::Widened : PngTarget::Natural;
    DecodeMappedFile(path, [&](const std::uint8_t* data, std::size_t size) {
        interlaced = DecodePng(data, size, target, out, &paletteAlpha, metadata);
    });
    Interlaced = interlaced;
    PaletteAlpha = std::move(paletteAlpha);
}

std::vector<std::uint8_t> TPngImage::Encode(const TBitmap& bmp,
                                            const ImageMetadata* metadata) const {
    return EncodePng(bmp, Interlaced, metadata);
}

void TPngImage::SaveToFile(const TBitmap& bmp, const std::string& path,
                           const ImageMetadata* metadata) const {
    SaveAtomically(path, [&](ByteSink& file) { EncodePng(bmp, Interlaced, file, metadata); });
}

} // namespace tonvik
