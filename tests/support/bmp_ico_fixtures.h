// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <vector>

// BMP and ICO files written byte by byte for the codec tests.
namespace tonvik::testing {

// Little-endian bytes, as BMP and ICO headers are written.
class Bytes {
public:
    Bytes& U8(unsigned v);
    Bytes& U16(unsigned v);
    Bytes& U32(std::uint32_t v);
    Bytes& S32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    Bytes& Append(const std::vector<std::uint8_t>& more);
    Bytes& Zeros(std::size_t n);
    void SetU32(std::size_t at, std::uint32_t v);
    std::size_t Size() const { return data.size(); }

    std::vector<std::uint8_t> data;
};

struct DibLayout {
    std::uint32_t headerSize = 40; // 12, 16, 40, 52, 56, 64, 108, 124
    std::int32_t width = 1;
    std::int32_t height = 1; // negative: top-down; for an icon image, twice the rows
    int bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> masks;  // inside the header from 52 bytes on, else after it
    std::vector<std::uint8_t> palette; // stored entries, 4 (or 3 in a core header) bytes each
    std::vector<std::uint8_t> pixels;  // the stored pixel array
};

// Header, bit fields, colour table and pixels, as inside a BMP file or an icon.
std::vector<std::uint8_t> MakeDib(const DibLayout& layout);

// A BMP file around the DIB, with the pixel offset right after the colour table.
std::vector<std::uint8_t> MakeBmp(const DibLayout& layout);

// Rows given top to bottom, each padded to whole 32-bit words and stored bottom-up.
std::vector<std::uint8_t> StoreRows(const std::vector<std::vector<std::uint8_t>>& rows,
                                    bool topDown = false);

struct IcoImage {
    int dirWidth = 16; // as the directory says (256 is stored as 0)
    int dirHeight = 16;
    int dirBits = 32;
    std::vector<std::uint8_t> data; // a DIB with mask, or a PNG file
};

std::vector<std::uint8_t> MakeIco(const std::vector<IcoImage>& images);

} // namespace tonvik::testing
