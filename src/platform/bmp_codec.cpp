/*
 * Refuses BMP in both directions: either function throws EInvalidGraphic at once and leaves the
 * bitmap as it was.
 */
#include "platform/bmp_codec.h"

#include "platform/errors.h"

namespace tonvik {

void DecodeBmp(const std::uint8_t*, std::size_t, TBitmap&) {
    throw EInvalidGraphic("BMP reading is not available yet");
}

std::vector<std::uint8_t> EncodeBmp(const TBitmap&) {
    throw EInvalidGraphic("BMP writing is not available yet");
}

} // namespace tonvik
