/*
 * Connects the JPEG codec to files and remembers in ProgressiveEncoding how the last decoded file
 * was stored, so that a later Encode or SaveToFile uses the same form.
 */
#include "platform/jpeg_image.h"

#include "platform/file_io.h"
#include "platform/mapped_file.h"
#include "platform/jpeg_codec.h"

namespace tonvik {

void TJpegImage::Decode(const std::uint8_t* data, std::size_t size, TBitmap& out) {
    // If DecodeJpeg throws, the flag keeps its earlier value.
    ProgressiveEncoding = DecodeJpeg(data, size, out);
}

void TJpegImage::LoadFromFile(const std::string& path, TBitmap& out) {
    const MappedFile file(path);
    Decode(file.data(), file.size(), out);
}

std::vector<std::uint8_t> TJpegImage::Encode(const TBitmap& bmp) const {
    return EncodeJpeg(bmp, ProgressiveEncoding);
}

void TJpegImage::SaveToFile(const TBitmap& bmp, const std::string& path) const {
    WriteFileAtomically(path, Encode(bmp));
}

} // namespace tonvik
