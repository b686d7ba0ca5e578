// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstddef>
#include <cstdint>

#include "codecs/ico_codec.h"
#include "core/errors.h"

// The first byte picks the requested edge length, so the choice and the scaling of
// entries are explored too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    static const int kEdges[] = {256, 16, 32, 48, 64, 1, 100, 255};
    tonvik::TBitmap bmp;
    try {
        tonvik::DecodeIcon(data + 1, size - 1, kEdges[data[0] % 8], bmp);
    } catch (const tonvik::Exception&) {
    }
    return 0;
}
