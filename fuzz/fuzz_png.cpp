// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstddef>
#include <cstdint>

#include "codecs/png_image.h"
#include "core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tonvik::TPngImage png;
    tonvik::TBitmap bmp;
    try {
        png.Decode(data, size, bmp);
        // What was read must also write back.
        if (!bmp.Empty() && static_cast<std::int64_t>(bmp.Width()) * bmp.Height() <= 4096) {
            png.Encode(bmp);
        }
    } catch (const tonvik::Exception&) {
    }
    return 0;
}
