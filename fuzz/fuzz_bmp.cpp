// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstddef>
#include <cstdint>

#include "codecs/bmp_codec.h"
#include "core/errors.h"

// Decodes the input as a BMP and, if that succeeds, converts it to 32 bits per pixel. A
// tonvik::Exception is an accepted refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tonvik::TBitmap bmp;
    try {
        tonvik::DecodeBmp(data, size, bmp);
        bmp.SetPixelFormat(tonvik::PixelFormat::pf32bit);
    } catch (const tonvik::Exception&) {
    }
    return 0;
}
