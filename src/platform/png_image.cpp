/*
 * Carries pictures between PNG data and bitmaps, in memory or in files. Decoding sets Interlaced,
 * which Encode reads, so a picture saved through the same object keeps its interlacing unless the
 * field is changed.
 */
#include "platform/png_image.h"

#include "platform/file_io.h"
#include "platform/mapped_file.h"
#include "platform/png_codec.h"

namespace tonvik {

void TPngImage::Decode(const std::uint8_t* data, std::size_t size, TBitmap& out) {
    Interlaced = DecodePng(data, size, PngTarget::Natural, out, &PaletteAlpha);
}

void TPngImage::LoadFromFile(const std::string& path, TBitmap& out) {
    const MappedFile file(path);
    Decode(file.data(), file.size(), out);
}

std::vector<std::uint8_t> TPngImage::Encode(const TBitmap& bmp) const {
    return EncodePng(bmp, Interlaced);
}

void TPngImage::SaveToFile(const TBitmap& bmp, const std::string& path) const {
    WriteFileAtomically(path, Encode(bmp));
}

} // namespace tonvik
