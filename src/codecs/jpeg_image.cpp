// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/jpeg_image.h"

#include "codecs/jpeg_codec.h"
#include "files/atomic_file_writer.h"
#include "files/file_io.h"
#include "files/mapped_file.h"

namespace tonvik {

void TJpegImage::Decode(const std::uint8_t* data, std::size_t size, TBitmap& out,
                        ImageMetadata* metadata, bool widen) {
    ProgressiveEncoding = DecodeJpeg(data, size, out, metadata, widen);
}

void TJpegImage::LoadFromFile(const std::string& path, TBitmap& out, ImageMetadata* metadata,
                              bool widen) {
    // The flag changes only once the whole load stands: a file that changed while it was
    // read is refused after its bytes decoded well.
    bool progressive = false;
    DecodeMappedFile(path, [&](const std::uint8_t* data, std::size_t size) {
        progressive = DecodeJpeg(data, size, out, metadata, widen);
    });
    ProgressiveEncoding = progressive;
}

std::vector<std::uint8_t> TJpegImage::Encode(const TBitmap& bmp,
                                             const ImageMetadata* metadata) const {
    return EncodeJpeg(bmp, ProgressiveEncoding, metadata);
}

void TJpegImage::SaveToFile(const TBitmap& bmp, const std::string& path,
                            const ImageMetadata* metadata) const {
    SaveAtomically(path,
                   [&](ByteSink& file) { EncodeJpeg(bmp, ProgressiveEncoding, file, metadata); });
}

} // namespace tonvik
