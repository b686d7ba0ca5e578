#include "platform/png_image.h"

#include "platform/errors.h"
#include "platform/file_io.h"

namespace tonvik {

void TPngImage::Decode(const std::uint8_t*, std::size_t, TBitmap&) {
    throw EInvalidGraphic("Png reading is not available yet");
}

void TPngImage::LoadFromFile(const std::string& path, TBitmap& out) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    Decode(bytes.data(), bytes.size(), out);
}

std::vector<std::uint8_t> TPngImage::Encode(const TBitmap&) const {
    throw EInvalidGraphic("Png writing is not available yet");
}

void TPngImage::SaveToFile(const TBitmap& bmp, const std::string& path) const {
    WriteFileAtomically(path, Encode(bmp));
}

} // namespace tonvik
