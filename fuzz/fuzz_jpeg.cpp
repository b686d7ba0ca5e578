#include <cstddef>
#include <cstdint>

#include "platform/errors.h"
#include "platform/jpeg_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tonvik::TJpegImage jpeg;
    tonvik::TBitmap bmp;
    try {
        jpeg.Decode(data, size, bmp);
    } catch (const tonvik::Exception&) {
    }
    return 0;
}
