// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <cstring>
#include <utility>

#include "codecs/bmp_codec.h"
#include "core/errors.h"

namespace tonvik {

namespace {

// Writes a bitmap as an uncompressed BMP. The sizes are worked out first, because the header
// states them ahead of the pixels; the header with its masks or colour table then goes to the sink
// in one piece, followed by the rows. Rows that fill their stride go out directly through
// WriteHeldRows, others through a buffer that keeps the padding zero. The vector overload runs the
// same code into a MemorySink.
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;

void PutU16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
// PutU16 stores just the low 16 bits it is given, so `v` needs no mask: 0x00012345 becomes the
// bytes 45 23 01 00.
void PutU32(std::uint8_t* p, std::uint32_t v) {
    PutU16(p, v);
    PutU16(p + 2, v >> 16);
}

// The rows bottom to top, straight from the bitmap.
void WriteHeldRows(const TBitmap& bmp, ByteSink& out) {
    // Bounds the pointer array on the stack: a picture of 2500 rows goes out in batches of 1024,
    // 1024 and 452.
    constexpr int kRowsAtOnce = 1024;
    const std::uint8_t* rows[kRowsAtOnce];
    for (int y = bmp.Height() - 1; y >= 0;) {
        int n = 0;
        for (; n < kRowsAtOnce && y >= 0; ++n, --y) {
            rows[n] = bmp.ScanLine(y);
        }
        out.WritePieces(rows, static_cast<std::size_t>(n), bmp.Stride());
    }
}

} // namespace

void EncodeBmp(const TBitmap& bmp, ByteSink& out) {
    if (bmp.Empty()) {
        throw EInvalidGraphic("There is no picture to save");
    }
    const PixelFormat pf = bmp.GetPixelFormat();
    const int bits = BitsPerPixel(pf);
    // Capped at what the depth can index: a 4-bit picture writes at most 16 entries, even from a
    // longer palette.
    const std::size_t colours =
        HasPalette(pf) ? std::min(bmp.Palette().size(), std::size_t{1} << bits) : 0;
    // 5-6-5 has no BI_RGB form: its masks follow the header.
    const bool fields = pf == PixelFormat::pf16bit;
    const std::size_t tableBytes = fields ? 12 : 4 * colours;
    const std::size_t stride = bmp.Stride();
    const std::size_t imageBytes = stride * static_cast<std::size_t>(bmp.Height());
    const std::size_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + tableBytes;

    // Zero-filled, so header fields not set below, and the fourth byte of each colour entry, are
    // written as 0.
    std::vector<std::uint8_t> head(pixelOffset);
    std::uint8_t* p = head.data();
    p[0] = 'B';
    p[1] = 'M';
    PutU32(p + 2, static_cast<std::uint32_t>(pixelOffset + imageBytes));
    PutU32(p + 10, static_cast<std::uint32_t>(pixelOffset));
    std::uint8_t* info = p + kFileHeaderSize;
    PutU32(info, kInfoHeaderSize);
    PutU32(info + 4, static_cast<std::uint32_t>(bmp.Width()));
    PutU32(info + 8, static_cast<std::uint32_t>(bmp.Height())); // positive: bottom-up
    PutU16(info + 12, 1);
    PutU16(info + 14, static_cast<std::uint32_t>(bits));
    PutU32(info + 16, fields ? kBitFields : kRgb);
    PutU32(info + 20, static_cast<std::uint32_t>(imageBytes));
    PutU32(info + 32, static_cast<std::uint32_t>(colours));

    std::uint8_t* table = info + kInfoHeaderSize;
    if (fields) {
        PutU32(table, 0xF800);
        PutU32(table + 4, 0x07E0);
        PutU32(table + 8, 0x001F);
    }
    for (std::size_t i = 0; i < colours; ++i) {
        const RGBQuad& c = bmp.Palette()[i];
        table[4 * i] = c.b;
        table[4 * i + 1] = c.g;
        table[4 * i + 2] = c.r;
    }
    out.Write(head.data(), head.size());
    // Only the bytes that hold pixels are copied: the padding stays zero. Rows without
    // padding (32 bits per pixel) go out as they are held, many at a time.
    const std::size_t used = (static_cast<std::size_t>(bmp.Width()) * bits + 7) / 8;
    // At 24 bits, 5 pixels use 15 bytes; with a stride of 16 the last byte is padding, and the row
    // takes the buffered path.
    if (used == stride) {
        WriteHeldRows(bmp, out);
        return;
    }
    std::vector<std::uint8_t> row(stride);
    for (int y = bmp.Height() - 1; y >= 0; --y) {
        std::memcpy(row.data(), bmp.ScanLine(y), used);
        out.Write(row.data(), stride);
    }
}

std::vector<std::uint8_t> EncodeBmp(const TBitmap& bmp) {
    MemorySink out;
    EncodeBmp(bmp, out);
    // `bytes` is a member, so a plain return would copy it.
    return std::move(out.bytes);
}

} // namespace tonvik
