// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/bmp_ico_fixtures.h"

namespace tonvik::testing {

// Keeps the low eight bits of `v`. The writer returns itself so that header fields can be chained
// in file order.
Bytes& Bytes::U8(unsigned v) {
    data.push_back(static_cast<std::uint8_t>(v));
    return *this;
}
Bytes& Bytes::U16(unsigned v) {
    return U8(v & 0xFF).U8((v >> 8) & 0xFF);
}
Bytes& Bytes::U32(std::uint32_t v) {
    return U16(v & 0xFFFF).U16(v >> 16);
}
Bytes& Bytes::Append(const std::vector<std::uint8_t>& more) {
    data.insert(data.end(), more.begin(), more.end());
    return *this;
}
Bytes& Bytes::Zeros(std::size_t n) {
    data.insert(data.end(), n, 0);
    return *this;
}
// Overwrites four bytes already written, low byte first; at() throws past the end instead of
// growing the data.
void Bytes::SetU32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        data.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::vector<std::uint8_t> MakeDib(const DibLayout& layout) {
    Bytes b;
    b.U32(layout.headerSize);
    // The 12-byte core header has 16-bit dimensions and ends after the bit count, so compression,
    // colour count and masks are not written.
    if (layout.headerSize == 12) {
        b.U16(static_cast<unsigned>(layout.width))
            .U16(static_cast<unsigned>(layout.height))
            .U16(1)
            .U16(layout.bits);
    } else {
        b.S32(layout.width).S32(layout.height).U16(1).U16(layout.bits);
        if (layout.headerSize > 16) {
            b.U32(layout.compression).U32(static_cast<std::uint32_t>(layout.pixels.size()));
            b.S32(2835).S32(2835).U32(layout.colorsUsed).U32(0);
        }
        // The 64-byte header is longer than 52 but has no place for masks, so they go after it.
        const bool inHeader = layout.headerSize >= 52 && layout.headerSize != 64;
        for (std::size_t i = 0; inHeader && i < layout.masks.size() && b.Size() < layout.headerSize;
             ++i) {
            b.U32(layout.masks[i]);
        }
        // Fills the header to its stated size before outside masks follow: 108 bytes with four
        // masks has 56 written and gets 52 zeros.
        b.Zeros(layout.headerSize - b.Size());
        for (std::size_t i = 0; !inHeader && i < layout.masks.size(); ++i) {
            b.U32(layout.masks[i]);
        }
    }
    return b.Append(layout.palette).Append(layout.pixels).data;
}

std::vector<std::uint8_t> MakeBmp(const DibLayout& layout) {
    const std::vector<std::uint8_t> dib = MakeDib(layout);
    // The pixels end the DIB. A 40-byte header with 4 pixel bytes and no palette gives 14 + 44 - 4
    // = 54.
    const std::size_t offset = 14 + dib.size() - layout.pixels.size();
    Bytes b;
    b.U8('B').U8('M').U32(static_cast<std::uint32_t>(14 + dib.size())).U32(0);
    b.U32(static_cast<std::uint32_t>(offset));
    return b.Append(dib).data;
}

std::vector<std::uint8_t> StoreRows(const std::vector<std::vector<std::uint8_t>>& rows,
                                    bool topDown) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[topDown ? i : rows.size() - 1 - i];
        out.insert(out.end(), row.begin(), row.end());
        // The outer remainder turns a padding of 4 into 0: rows of 3, 4 and 5 bytes get 1, 0 and
        // 3.
        out.insert(out.end(), (4 - row.size() % 4) % 4, 0);
    }
    return out;
}

std::vector<std::uint8_t> MakeIco(const std::vector<IcoImage>& images) {
    Bytes b;
    b.U16(0).U16(1).U16(static_cast<unsigned>(images.size()));
    // Image data starts after the 6-byte header and all 16-byte entries, at 38 for two images. The
    // second loop must keep the order of the first.
    std::size_t offset = 6 + 16 * images.size();
    for (const IcoImage& im : images) {
        b.U8(im.dirWidth & 0xFF).U8(im.dirHeight & 0xFF).U8(0).U8(0).U16(1).U16(im.dirBits);
        b.U32(static_cast<std::uint32_t>(im.data.size())).U32(static_cast<std::uint32_t>(offset));
        offset += im.data.size();
    }
    for (const IcoImage& im : images) {
        b.Append(im.data);
    }
    return b.data;
}

} // namespace tonvik::testing
