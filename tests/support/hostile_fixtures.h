// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small files that declare far more than they hold, written byte by byte: each costs a
// reader minutes or gigabytes unless the reader checks sizes and work before it spends.
namespace tonvik::testing {

// A PNG file: signature, IHDR, the IDAT bytes as given (not compressed here), `padding`
// bytes of a private ancillary chunk after them, and IEND.
std::vector<std::uint8_t> MakeRawPng(std::uint32_t width, std::uint32_t height, int bitDepth,
                                     int colourType, const std::vector<std::uint8_t>& idat,
                                     std::size_t padding = 0);

// zlib's compression of `n` zero bytes.
std::vector<std::uint8_t> DeflatedZeros(std::size_t n);

// A progressive grey JPEG of width x height: one DC scan, then `acScans` first AC scans
// that each pass over every block with runs of empty blocks (a few bytes a scan).
std::vector<std::uint8_t> MakeScanFlood(int width, int height, int acScans);

// The start of a JPEG file up to its frame header (`sofMarker`, e.g. 0xCA for progressive
// arithmetic coding) and a first scan header, with no picture data; a comment of
// `commentBytes` (at most 65533) makes it as long as a file that could carry the picture.
std::vector<std::uint8_t> MakeJpegHeader(int sofMarker, int width, int height,
                                         std::size_t commentBytes = 0);

// An 8-bit RLE BMP of width x height whose codes end the bitmap at once.
std::vector<std::uint8_t> MakeRleBmp(std::int32_t width, std::int32_t height,
                                     std::size_t dataBytes);

// Writes the bytes, then makes the file `size` bytes long without writing the rest (a
// sparse file). False when the file system refuses that size.
bool WriteSparseFile(const std::string& path, const std::vector<std::uint8_t>& start,
                     std::uint64_t size);

} // namespace tonvik::testing
