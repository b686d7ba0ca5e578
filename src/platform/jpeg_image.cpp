#include "platform/jpeg_image.h"

#include "platform/errors.h"
#include "platform/file_io.h"

namespace tonvik {

void TJpegImage::Decode(const std::uint8_t*, std::size_t, TBitmap&) {
    throw EInvalidGraphic("Jpeg reading is not available yet");
}

void TJpegImage::LoadFromFile(const std::string& path, TBitmap& out) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    Decode(bytes.data(), bytes.size(), out);
}

std::vector<std::uint8_t> TJpegImage::Encode(const TBitmap&) const {
    throw EInvalidGraphic("Jpeg writing is not available yet");
}

void TJpegImage::SaveToFile(const TBitmap& bmp, const std::string& path) const {
    WriteFileAtomically(path, Encode(bmp));
}

} // namespace tonvik
