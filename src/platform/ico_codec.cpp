/*
 * Refuses every icon with EInvalidGraphic before touching the bitmap passed in.
 */
#include "platform/ico_codec.h"

#include "platform/errors.h"

namespace tonvik {

void DecodeIcon(const std::uint8_t*, std::size_t, int, TBitmap&) {
    throw EInvalidGraphic("Icon reading is not available yet");
}

} // namespace tonvik
