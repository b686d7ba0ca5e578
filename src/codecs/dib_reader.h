// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/bitmap.h"

// The device-independent bitmap inside a BMP file and inside a BMP icon image: its
// header, colour table and pixel array. `kind` names the file in messages.
namespace tonvik::dib {

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6,
};

struct Header {
    std::uint32_t size = 0; // bytes of the header itself
    std::int64_t width = 0;
    std::int64_t height = 0; // rows, always positive; see topDown
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[4] = {}; // red, green, blue, alpha; bit fields only
    std::size_t tableOffset = 0; // start of the colour table, from the start of the header
    std::size_t entrySize = 4;   // bytes per colour table entry (3 in a core header)
};

// Reads and checks the header at `data`; `size` bytes are available from there.
Header ReadHeader(const std::uint8_t* data, std::size_t size, const char* kind);

// Entries of the colour table the pixels index: 0 above 8 bits, else biClrUsed when it is
// set and smaller than 2^bits.
std::size_t PaletteCount(const Header& h);

std::vector<RGBQuad> ReadPalette(const Header& h, const std::uint8_t* table, std::size_t count);

// Bytes of one stored row of an uncompressed pixel array.
std::uint64_t StoredRowBytes(const Header& h);

// Decodes the pixel array (`size` bytes available at `bits`) into `out`, at the depth the
// header gives where a pixel format holds it; with `widen`, what would be pf24bit comes as
// pf32bit with the fourth byte 0. Refuses arrays the bytes cannot hold before allocating
// anything.
void DecodePixels(const Header& h, std::vector<RGBQuad> palette, const std::uint8_t* bits,
                  std::size_t size, const char* kind, TBitmap& out, bool widen = false);

// RLE8 / RLE4 into `out`, which is allocated as pf8bit / pf4bit with the header's size.
void DecodeRle(const Header& h, const std::uint8_t* bits, std::size_t size, const char* kind,
               TBitmap& out);

} // namespace tonvik::dib
