// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "codecs/decode_errors.h"
#include "codecs/dib_reader.h"
#include "codecs/ico_codec.h"
#include "codecs/ico_scale.h"
#include "codecs/png_codec.h"
#include "core/byte_order.h"
#include "core/errors.h"

namespace tonvik {

namespace {

// Picks one image out of an icon file and decodes it to 32-bit pixels with transparency in the
// fourth byte. The directory is checked in full first, giving a list of entries that point into
// the caller's buffer; the best match for the requested edge is then decoded as PNG or as a
// bitmap, judged by its first bytes. Bitmap images get their transparency from their alpha channel
// or from the mask stored after the colour rows. The work is done in local bitmaps, and scaling
// runs last, only if the decoded size differs from the request.
constexpr const char* kKind = "icon file";
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// One directory entry. `data` points into the file's bytes and owns nothing; the width and height
// are the directory's claims and serve only to choose an image.
struct Entry {
    int width = 0;
    int height = 0;
    int depth = 0;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

bool IsPng(const std::uint8_t* data, std::size_t size) {
    return size >= 8 && std::equal(kPngSignature, kPngSignature + 8, data);
}

// Bits per pixel as the image itself says; the directory's count is often 0.
int DepthOf(const std::uint8_t* d, const Entry& e, const std::uint8_t* dirEntry) {
    // In a PNG, byte 24 holds the bits per sample and byte 25 the colour type, hence the 26 bytes.
    // The type gives the samples per pixel: 8 bits with type 6 (RGBA) make 32.
    if (IsPng(d, e.size) && e.size >= 26) {
        const int bits = d[24];
        switch (d[25]) {
        case 2:
            return 3 * bits;
        case 4:
            return 2 * bits;
        case 6:
            return 4 * bits;
        default:
            return bits;
        }
    }
    if (e.size >= 16 && ReadU32(d) >= 40) {
        return ReadU16(d + 14);
    }
    if (e.size >= 12 && ReadU32(d) == 12) {
        return ReadU16(d + 10);
    }
    // Last resort: the directory's own bit count, or 8 if it gives only a number of colours, or 0
    // for unknown.
    const int declared = ReadU16(dirEntry + 6);
    return declared != 0 ? declared : dirEntry[2] != 0 ? 8 : 0;
}

std::vector<Entry> ReadDirectory(const std::uint8_t* data, std::size_t size) {
    if (size < kDirectorySize) {
        ThrowDamaged(kKind, "it is too short to hold an icon directory");
    }
    if (ReadU16(data) != 0 || ReadU16(data + 2) != 1) {
        ThrowDamaged(kKind, "it does not start with an icon directory");
    }
    const std::size_t count = ReadU16(data + 4);
    if (count == 0) {
        ThrowDamaged(kKind, "its directory lists no images");
    }
    // The count is at most 65535, so this cannot overflow; one image gives 6 + 16 = 22. Checking
    // it against the file size before the vector is made keeps a false count from allocating
    // entries.
    const std::size_t directoryEnd = kDirectorySize + kEntrySize * count;
    if (directoryEnd > size) {
        ThrowDamaged(kKind, "its directory runs past the end of the file");
    }
    std::vector<Entry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* d = data + kDirectorySize + kEntrySize * i;
        const std::uint64_t bytes = ReadU32(d + 8);
        const std::uint64_t offset = ReadU32(d + 12);
        // Both numbers are 32-bit values held in 64 bits, so their sum cannot wrap. One bad entry
        // rejects the whole file, even if another image would have been chosen.
        if (bytes == 0 || offset < directoryEnd || offset + bytes > size) {
            ThrowDamaged(kKind, "image " + std::to_string(i + 1) + " of " + std::to_string(count) +
                                    " lies outside the file");
        }
        Entry& e = entries[i];
        e.width = d[0] != 0 ? d[0] : 256;
        e.height = d[1] != 0 ? d[1] : 256;
        e.data = data + offset;
        e.size = static_cast<std::size_t>(bytes);
        // DepthOf bounds its reads by `e.size`, so the size must be set before this call.
        e.depth = DepthOf(e.data, e, d);
    }
    return entries;
}

// The image closest to the requested size; among equally close ones the larger (scaling
// down looks better than scaling up), then the deeper, then the first.
const Entry& ChooseEntry(const std::vector<Entry>& entries, int edge) {
    // Needs at least one entry, which ReadDirectory ensures. The result refers into `entries`, so
    // the vector must outlive it.
    const Entry* best = &entries.front();
    auto distance = [edge](const Entry& e) {
        return std::abs(e.width - edge) + std::abs(e.height - edge);
    };
    for (const Entry& e : entries) {
        const int d = distance(e), bestD = distance(*best);
        const int area = e.width * e.height, bestArea = best->width * best->height;
        // For edge 40, images of 32 and 48 are both 16 away, and 48 wins on area. Strict
        // comparisons leave the first of equal entries in place.
        if (d < bestD ||
            (d == bestD && (area > bestArea || (area == bestArea && e.depth > best->depth)))) {
            best = &e;
        }
    }
    return *best;
}

bool AnyAlpha(const TBitmap& bmp) {
    for (int y = 0; y < bmp.Height(); ++y) {
        const std::uint8_t* row = bmp.ScanLine(y);
        for (int x = 0; x < bmp.Width(); ++x) {
            if (row[4 * x + 3] != 0) {
                return true;
            }
        }
    }
    return false;
}

void SetOpaque(TBitmap& bmp) {
    for (int y = 0; y < bmp.Height(); ++y) {
        std::uint8_t* row = bmp.ScanLine(y);
        for (int x = 0; x < bmp.Width(); ++x) {
            row[4 * x + 3] = 255;
        }
    }
}

// The AND mask: one bit per pixel, set where the icon is transparent.
void ApplyMask(const dib::Header& h, const std::uint8_t* mask, TBitmap& bmp) {
    // Mask rows are padded to 4 bytes: a width of 33 gives 64 / 32 * 4 = 8.
    const std::size_t stride = (static_cast<std::size_t>(h.width) + 31) / 32 * 4;
    for (std::int64_t r = 0; r < h.height; ++r) {
        const std::uint8_t* bits = mask + static_cast<std::size_t>(r) * stride;
        std::uint8_t* row = bmp.ScanLine(static_cast<int>(h.topDown ? r : h.height - 1 - r));
        for (std::int64_t x = 0; x < h.width; ++x) {
            // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 5.
            const bool transparent = (bits[x >> 3] >> (7 - (x & 7))) & 1;
            row[4 * x + 3] = transparent ? 0 : 255;
        }
    }
}

// A BMP image of an icon: the header counts the colour rows and the mask rows together.
void DecodeDibEntry(const Entry& e, TBitmap& out) {
    dib::Header h = dib::ReadHeader(e.data, e.size, kKind);
    if (h.compression != dib::kRgb && h.compression != dib::kBitFields &&
        h.compression != dib::kAlphaBitFields) {
        ThrowUnsupported(kKind, "a compressed image");
    }
    // A 32-row icon declares 64 here. The halving must precede every later use of the height, or
    // the mask would be decoded as colour rows. A declared height of 1 becomes 0 and is refused.
    h.height /= 2;
    if (h.height == 0) {
        ThrowDamaged(kKind, "an image has no rows");
    }
    const std::size_t colours = dib::PaletteCount(h);
    const std::size_t pixelStart = h.tableOffset + colours * h.entrySize;
    // Checked before the palette is read, and it keeps `e.size - pixelStart` below from wrapping.
    if (pixelStart > e.size) {
        ThrowDamaged(kKind, "an image's colour table runs past its data");
    }
    TBitmap bmp;
    dib::DecodePixels(h, dib::ReadPalette(h, e.data + h.tableOffset, colours), e.data + pixelStart,
                      e.size - pixelStart, kKind, bmp);
    // AnyAlpha, ApplyMask and SetOpaque all address four bytes per pixel, so the conversion comes
    // first. `h.bitCount` still tells the stored depth.
    bmp.SetPixelFormat(PixelFormat::pf32bit);

    const std::uint64_t maskStart = pixelStart + dib::StoredRowBytes(h) * h.height;
    const std::uint64_t maskBytes = (static_cast<std::uint64_t>(h.width) + 31) / 32 * 4 * h.height;
    const bool hasMask = maskStart + maskBytes <= e.size;
    // An alpha channel that is zero throughout counts as absent, since it would hide the whole
    // picture; the mask then decides, and without one a 32-bit image becomes opaque. Lower depths
    // must have a mask.
    if (h.bitCount == 32 && AnyAlpha(bmp)) {
        // The alpha channel rules; the mask is only for old systems.
    } else if (hasMask) {
        ApplyMask(h, e.data + maskStart, bmp);
    } else if (h.bitCount == 32) {
        SetOpaque(bmp);
    } else {
        ThrowDamaged(kKind, "an image lacks its transparency mask");
    }
    out = std::move(bmp);
}

} // namespace

void DecodeIcon(const std::uint8_t* data, std::size_t size, int edge, TBitmap& out) {
    if (edge < 1) {
        throw EInvalidGraphic("Cannot read the picture: " + std::to_string(edge) +
                              " is not a size an icon can be shown at");
    }
    CheckDecodedSize(kKind, edge, edge);
    const std::vector<Entry> entries = ReadDirectory(data, size);
    const Entry& e = ChooseEntry(entries, edge);
    TBitmap image;
    if (IsPng(e.data, e.size)) {
        DecodePng(e.data, e.size, PngTarget::Bgra, image);
    } else {
        DecodeDibEntry(e, image);
    }
    // Compares the decoded size, not the directory's, which may disagree with the image. A picture
    // that is not square is stretched to edge x edge.
    if (image.Width() == edge && image.Height() == edge) {
        out = std::move(image);
        return;
    }
    ScaleBgra(image, edge, edge, out);
}

} // namespace tonvik
