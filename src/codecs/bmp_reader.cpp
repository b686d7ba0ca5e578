// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <string>

#include "codecs/bmp_codec.h"
#include "codecs/decode_errors.h"
#include "codecs/dib_reader.h"
#include "core/byte_order.h"

namespace tonvik {

namespace {
// Turns a whole BMP file into a bitmap. The file header is checked here, dib::ReadHeader parses
// the bitmap header behind it, and dib::DecodePixels converts the rows that start at the file's
// pixel offset. That offset must lie between the end of the headers and the end of the data before
// the palette size is worked out from it.
constexpr const char* kKind = "BMP file";
constexpr std::size_t kFileHeaderSize = 14;
} // namespace

void DecodeBmp(const std::uint8_t* data, std::size_t size, TBitmap& out, bool widen) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M') {
        ThrowDamaged(kKind, "it does not start with the BMP signature");
    }
    if (size < kFileHeaderSize) {
        ThrowDamaged(kKind, "it ends inside its file header");
    }
    const std::size_t pixelOffset = ReadU32(data + 10);
    const dib::Header h = dib::ReadHeader(data + kFileHeaderSize, size - kFileHeaderSize, kKind);
    const std::size_t tableStart = kFileHeaderSize + h.tableOffset;
    if (pixelOffset < tableStart) {
        ThrowDamaged(kKind, "its pixel data offset points into its header");
    }
    if (pixelOffset > size) {
        ThrowDamaged(kKind, "its pixel data offset " + std::to_string(pixelOffset) +
                                " lies past the end of the file (" + std::to_string(size) +
                                " bytes)");
    }
    // The colour table is what fits between the header and the pixels, at most as many
    // entries as the header announces.
    std::size_t colours = dib::PaletteCount(h);
    if (colours > 0) {
        // The checks above keep the subtraction from wrapping, and the division drops a partial
        // entry: pixels at 118 after a table at 54 leave 64 bytes, so 16 entries of 4 bytes.
        colours = std::min(colours, (pixelOffset - tableStart) / h.entrySize);
        if (colours == 0) {
            ThrowDamaged(kKind, "it has no colour table");
        }
    }
    // Decoding into a local keeps `out` as it was if DecodePixels throws.
    TBitmap result;
    dib::DecodePixels(h, dib::ReadPalette(h, data + tableStart, colours), data + pixelOffset,
                      size - pixelOffset, kKind, result, widen);
    out = std::move(result);
}

} // namespace tonvik
