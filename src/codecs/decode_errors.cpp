// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/decode_errors.h"

#include "core/errors.h"
#include "core/limits.h"

namespace tonvik {

// Words the errors of the picture decoders and throws them as EInvalidGraphic; CheckDecodedSize
// refuses an empty size itself and leaves the upper limits to CheckPictureSize.
void ThrowDamaged(const char* kind, const std::string& detail) {
    throw EInvalidGraphic(std::string("Cannot read the picture: the ") + kind + " is damaged (" +
                          detail + ")");
}

void ThrowUnsupported(const char* kind, const std::string& feature) {
    throw EInvalidGraphic(std::string("Cannot read the picture: the ") + kind + " uses " + feature +
                          ", which cannot be read");
}

void CheckDecodedSize(const char* kind, std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) {
        ThrowDamaged(kind, "its picture has no pixels: " + std::to_string(width) + " x " +
                               std::to_string(height));
    }
    // Both sides are at least 1 here, since ThrowDamaged does not return.
    CheckPictureSize(width, height);
}

} // namespace tonvik
