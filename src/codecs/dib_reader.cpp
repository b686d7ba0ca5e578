// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/dib_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "codecs/decode_errors.h"
#include "core/byte_order.h"
#include "core/limits.h"
#include "files/mapped_file.h"

namespace tonvik::dib {

namespace {

constexpr std::uint32_t kCoreSize = 12;

bool IsOs2Header(std::uint32_t size) {
    return size == 16 || size == 64;
}
bool IsWindowsHeader(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

void ReadCoreHeader(const std::uint8_t* p, Header& h) {
    h.width = ReadU16(p + 4);
    h.height = ReadU16(p + 6);
    h.bitCount = ReadU16(p + 10);
    h.entrySize = 3;
}

// The OS/2 2.x header and the Windows ones share the layout of their first 40 bytes;
// the OS/2 one may stop after 16.
void ReadInfoHeader(const std::uint8_t* p, Header& h) {
    h.width = ReadS32(p + 4);
    const std::int64_t height = ReadS32(p + 8);
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    h.bitCount = ReadU16(p + 14);
    if (h.size >= 40) {
        h.compression = ReadU32(p + 16);
        h.colorsUsed = ReadU32(p + 32);
    }
}

void CheckCompression(const Header& h, const char* kind) {
    switch (h.compression) {
    case kRgb:
        if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 &&
            h.bitCount != 24 && h.bitCount != 32) {
            ThrowUnsupported(kind, std::to_string(h.bitCount) + " bits per pixel");
        }
        return;
    case kRle8:
    case kRle4:
        if (h.bitCount != (h.compression == kRle8 ? 8 : 4)) {
            ThrowDamaged(kind, "its RLE compression does not match its " +
                                   std::to_string(h.bitCount) + " bits per pixel");
        }
        return;
    case kBitFields:
    case kAlphaBitFields:
        if (h.bitCount != 16 && h.bitCount != 32) {
            ThrowUnsupported(kind,
                             "bit fields with " + std::to_string(h.bitCount) + " bits per pixel");
        }
        return;
    case kJpeg:
        ThrowUnsupported(kind, "JPEG compression inside the bitmap");
    case kPng:
        ThrowUnsupported(kind, "PNG compression inside the bitmap");
    default:
        ThrowUnsupported(kind, "an unknown compression (" + std::to_string(h.compression) + ")");
    }
}

// Bit fields sit inside the header from version 2 on; after a plain info header they
// follow it, before the colour table.
void ReadMasks(const std::uint8_t* p, std::size_t size, Header& h, const char* kind) {
    if (h.compression != kBitFields && h.compression != kAlphaBitFields) {
        return;
    }
    if (h.size == 40) {
        const std::size_t count = h.compression == kAlphaBitFields ? 4 : 3;
        if (size < 40 + 4 * count) {
            ThrowDamaged(kind, "its bit fields run past the end of the file");
        }
        for (std::size_t i = 0; i < count; ++i) {
            h.masks[i] = ReadU32(p + 40 + 4 * i);
        }
        h.tableOffset = 40 + 4 * count;
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        h.masks[i] = ReadU32(p + 40 + 4 * i);
    }
    if (h.size >= 56) {
        h.masks[3] = ReadU32(p + 52);
    }
}

} // namespace

Header ReadHeader(const std::uint8_t* data, std::size_t size, const char* kind) {
    if (size < 4) {
        ThrowDamaged(kind, "it ends before its bitmap header");
    }
    Header h;
    h.size = ReadU32(data);
    if (h.size != kCoreSize && !IsOs2Header(h.size) && !IsWindowsHeader(h.size)) {
        ThrowUnsupported(kind, "a bitmap header of " + std::to_string(h.size) + " bytes");
    }
    if (size < h.size) {
        ThrowDamaged(kind, "it ends inside its bitmap header");
    }
    h.tableOffset = h.size;
    if (h.size == kCoreSize) {
        ReadCoreHeader(data, h);
    } else {
        ReadInfoHeader(data, h);
    }
    if (IsOs2Header(h.size) && h.compression > kRle4) {
        // OS/2 numbers Huffman and RLE24 where Windows has bit fields and JPEG.
        ThrowUnsupported(kind, "an OS/2 compression (" + std::to_string(h.compression) + ")");
    }
    CheckCompression(h, kind);
    if (h.width <= 0 || h.height <= 0) {
        ThrowDamaged(kind, "its picture has no pixels: " + std::to_string(h.width) + " x " +
                               std::to_string(h.height));
    }
    if (!IsOs2Header(h.size)) {
        ReadMasks(data, size, h, kind);
    }
    return h;
}

std::size_t PaletteCount(const Header& h) {
    if (h.bitCount > 8) {
        return 0;
    }
    const std::size_t full = std::size_t{1} << h.bitCount;
    if (h.entrySize == 4 && h.colorsUsed != 0 && h.colorsUsed < full) {
        return h.colorsUsed;
    }
    return full;
}

std::vector<RGBQuad> ReadPalette(const Header& h, const std::uint8_t* table, std::size_t count) {
    std::vector<RGBQuad> palette(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = table + i * h.entrySize;
        palette[i] = {e[0], e[1], e[2], 0};
    }
    return palette;
}

std::uint64_t StoredRowBytes(const Header& h) {
    return (static_cast<std::uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
}

namespace {

bool MasksAre(const Header& h, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return h.masks[0] == r && h.masks[1] == g && h.masks[2] == b && h.masks[3] == a;
}

// How the stored pixels become a bitmap: copied row by row in a format that holds them
// as they are, or expanded channel by channel through the bit fields.
struct Layout {
    PixelFormat format = PixelFormat::pf24bit;
    bool copy = true;
    bool clearFourthByte = false;
};

Layout NarrowLayoutFor(const Header& h) {
    const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
    switch (h.bitCount) {
    case 1:
        return {PixelFormat::pf1bit};
    case 4:
        return {PixelFormat::pf4bit};
    case 8:
        return {PixelFormat::pf8bit};
    case 24:
        return {PixelFormat::pf24bit};
    case 16:
        if (!fields || MasksAre(h, 0x7C00, 0x03E0, 0x001F, 0)) {
            return {PixelFormat::pf15bit};
        }
        if (MasksAre(h, 0xF800, 0x07E0, 0x001F, 0)) {
            return {PixelFormat::pf16bit};
        }
        break;
    default:
        if (!fields || MasksAre(h, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)) {
            return {PixelFormat::pf32bit};
        }
        if (MasksAre(h, 0xFF0000, 0xFF00, 0xFF, 0)) {
            return {PixelFormat::pf32bit, true, true};
        }
        break;
    }
    return {h.masks[3] != 0 ? PixelFormat::pf32bit : PixelFormat::pf24bit, false};
}

Layout LayoutFor(const Header& h, bool widen) {
    Layout layout = NarrowLayoutFor(h);
    if (widen && layout.format == PixelFormat::pf24bit) {
        layout.format = PixelFormat::pf32bit;
    }
    return layout;
}

int OutputRow(const Header& h, std::int64_t storedRow) {
    return static_cast<int>(h.topDown ? storedRow : h.height - 1 - storedRow);
}

// B, G, R stored to B, G, R, 0, `n` bytes of whole pixels at most.
void WidenRow(const std::uint8_t* in, std::size_t n, std::int64_t width, std::uint8_t* out) {
    const std::int64_t pixels = std::min<std::int64_t>(width, static_cast<std::int64_t>(n / 3));
    std::int64_t x = 0;
    // Four bytes are read where four remain, the fourth then cleared.
    for (; x + 1 < pixels; ++x) {
        std::uint32_t v;
        std::memcpy(&v, in + 3 * x, 4);
        v &= std::endian::native == std::endian::little ? 0x00FFFFFFU : 0xFFFFFF00U;
        std::memcpy(out + 4 * x, &v, 4);
    }
    for (; x < pixels; ++x) {
        out[4 * x] = in[3 * x];
        out[4 * x + 1] = in[3 * x + 1];
        out[4 * x + 2] = in[3 * x + 2];
        out[4 * x + 3] = 0;
    }
    std::memset(out + 4 * pixels, 0, 4 * static_cast<std::size_t>(width - pixels));
}

// Calls `row(r, bytes, n)` for each stored row r in order, `n` bytes of it at `bytes` (the
// last row may come without its padding). The rows are taken a block at a time through
// FileBytes: a file's pixels are read as they are converted, never held whole.
template <typename RowFn>
void ForEachStoredRow(const Header& h, const std::uint8_t* bits, std::size_t size, RowFn row) {
    constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
    const std::size_t stored = StoredRowBytes(h);
    const std::int64_t rowsPerBlock =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(kBlockBytes / stored));
    std::vector<std::uint8_t> buffer;
    for (std::int64_t first = 0; first < h.height; first += rowsPerBlock) {
        const std::int64_t last = std::min(h.height, first + rowsPerBlock);
        const std::size_t begin = static_cast<std::size_t>(first) * stored;
        const std::size_t end = std::min(static_cast<std::size_t>(last) * stored, size);
        const std::uint8_t* block = FileBytes(bits + begin, end - begin, buffer);
        for (std::int64_t r = first; r < last; ++r) {
            const std::size_t offset = static_cast<std::size_t>(r - first) * stored;
            row(r, block + offset, std::min(stored, end - begin - offset));
        }
    }
}

void CopyRows(const Header& h, const std::uint8_t* bits, std::size_t size, const Layout& layout,
              TBitmap& out) {
    const bool widen = h.bitCount == 24 && out.GetPixelFormat() == PixelFormat::pf32bit;
    ForEachStoredRow(h, bits, size, [&](std::int64_t r, const std::uint8_t* in, std::size_t n) {
        std::uint8_t* row = out.ScanLine(OutputRow(h, r));
        if (widen) {
            WidenRow(in, n, h.width, row);
            return;
        }
        std::memcpy(row, in, n);
        std::memset(row + n, 0, out.Stride() - n);
        if (layout.clearFourthByte) {
            for (std::int64_t x = 0; x < h.width; ++x) {
                row[4 * x + 3] = 0;
            }
        }
    });
}

// One channel of a bit-field pixel made 8 bits wide as the two standard 16-bit layouts are
// (5 bits abcde give abcdeabc): a narrower field's bits repeated from the top down, so that
// 1 bit gives 0 or 255, a wider field's top 8 bits. The same field values give the same
// colour whatever the layout that holds them.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int width = 0;
    std::array<std::uint8_t, 256> narrow{}; // by field value, for widths up to 8

    explicit Channel(std::uint32_t m) : mask(m) {
        if (m == 0) {
            return;
        }
        shift = std::countr_zero(m);
        width = std::bit_width(m >> shift);
        for (std::uint32_t field = 0; width <= 8 && field < (1U << width); ++field) {
            std::uint32_t repeated = 0;
            for (int at = 8 - width; at > -width; at -= width) {
                repeated |= at >= 0 ? field << at : field >> -at;
            }
            narrow[field] = static_cast<std::uint8_t>(repeated);
        }
    }
    std::uint8_t operator()(std::uint32_t v) const {
        const std::uint32_t field = (v & mask) >> shift;
        return width > 8 ? static_cast<std::uint8_t>(field >> (width - 8)) : narrow[field];
    }
};

void ExpandRows(const Header& h, const std::uint8_t* bits, std::size_t size, TBitmap& out) {
    const Channel r(h.masks[0]), g(h.masks[1]), b(h.masks[2]), a(h.masks[3]);
    const int bytes = h.bitCount / 8;
    const int step = out.GetPixelFormat() == PixelFormat::pf32bit ? 4 : 3;
    ForEachStoredRow(h, bits, size, [&](std::int64_t y, const std::uint8_t* in, std::size_t n) {
        std::uint8_t* row = out.ScanLine(OutputRow(h, y));
        std::memset(row, 0, out.Stride());
        const std::uint8_t* end = in + n;
        for (std::int64_t x = 0; x < h.width && in + bytes <= end; ++x, in += bytes) {
            const std::uint32_t v = bytes == 2 ? ReadU16(in) : ReadU32(in);
            std::uint8_t* o = row + step * x;
            o[0] = b(v);
            o[1] = g(v);
            o[2] = r(v);
            if (step == 4) {
                o[3] = a(v);
            }
        }
    });
}

// A few bytes of RLE codes can declare a picture of hundreds of megapixels (an early
// end-of-bitmap leaves the rest blank). No encoder writes such files, and holding the
// picture would cost seconds, so the declared size must be within reach of the data:
// beyond a megapixel, at most 8192 pixels per byte, which still admits rows of
// that width written as a bare end-of-line.
void CheckRleSize(const Header& h, std::size_t size, const char* kind) {
    constexpr std::uint64_t kFreePixels = std::uint64_t{1} << 20;
    constexpr std::uint64_t kPixelsPerByte = 8192;
    const std::uint64_t pixels = static_cast<std::uint64_t>(h.width) * h.height;
    if (pixels > kFreePixels + kPixelsPerByte * size) {
        ThrowDamaged(kind, "its RLE data of " + std::to_string(size) + " bytes cannot hold a " +
                               std::to_string(h.width) + " x " + std::to_string(h.height) +
                               " picture");
    }
}

void CheckBitmapBytes(int width, int height, PixelFormat format, std::size_t colours) {
    CheckPictureBytes(width, height,
                      RowBytes(width, format) * std::uint64_t(height) + colours * sizeof(RGBQuad));
}

} // namespace

void DecodePixels(const Header& h, std::vector<RGBQuad> palette, const std::uint8_t* bits,
                  std::size_t size, const char* kind, TBitmap& out, bool widen) {
    CheckDecodedSize(kind, h.width, h.height);
    const int width = static_cast<int>(h.width);
    const int height = static_cast<int>(h.height);
    if (h.compression == kRle8 || h.compression == kRle4) {
        CheckRleSize(h, size, kind);
        const PixelFormat format =
            h.compression == kRle8 ? PixelFormat::pf8bit : PixelFormat::pf4bit;
        CheckBitmapBytes(width, height, format, palette.size());
        TBitmap result;
        result.Palette() = std::move(palette);
        result.Allocate(width, height, format);
        DecodeRle(h, bits, size, kind, result);
        out = std::move(result);
        return;
    }
    // The last row may come without its padding; everything before it must be whole.
    const std::uint64_t needed = StoredRowBytes(h) * static_cast<std::uint64_t>(h.height - 1) +
                                 (static_cast<std::uint64_t>(h.width) * h.bitCount + 7) / 8;
    if (needed > size) {
        ThrowDamaged(kind, "its pixel data needs " + std::to_string(needed) +
                               " bytes but the file holds " + std::to_string(size));
    }
    const Layout layout = LayoutFor(h, widen);
    CheckBitmapBytes(width, height, layout.format, palette.size());
    TBitmap result;
    if (HasPalette(layout.format)) {
        result.Palette() = std::move(palette);
    }
    result.Allocate(width, height, layout.format);
    if (layout.copy) {
        CopyRows(h, bits, size, layout, result);
    } else {
        ExpandRows(h, bits, size, result);
    }
    out = std::move(result);
}

} // namespace tonvik::dib
