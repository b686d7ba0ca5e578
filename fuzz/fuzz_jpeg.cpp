// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstddef>
#include <cstdint>

#include "codecs/jpeg_image.h"
#include "core/errors.h"

// Decodes the input as a JPEG into objects made anew for each call. A tonvik::Exception counts as
// a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tonvik::TJpegImage jpeg;
    tonvik::TBitmap bmp;
    try {
        jpeg.Decode(data, size, bmp);
    } catch (const tonvik::Exception&) {
    }
    return 0;
}
