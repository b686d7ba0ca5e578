// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/hostile_fixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <zlib.h>

#include "support/bmp_ico_fixtures.h"

namespace tonvik::testing {

namespace {

using ByteVector = std::vector<std::uint8_t>;

// Assembles PNG, JPEG and BMP files in memory, the first two from single bytes upwards. Lengths
// and checksums are computed from the real payload, while the declared dimensions go into the
// headers with no comparison against it. PNG makers go through PngChunk; JPEG makers begin with
// JpegStart, add segments and scan headers, and send coded bits through a BitWriter that must be
// flushed before the next marker. All multi-byte fields are big-endian except in the BMP, which
// MakeBmp lays out.
void PutBe16(ByteVector& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}

void PutBe32(ByteVector& b, std::uint32_t v) {
    PutBe16(b, v >> 16);
    PutBe16(b, v & 0xFFFF);
}

// The length field counts only the data, while the CRC covers the type and the data but not the
// length, hence `start` is taken after the length is written.
void PngChunk(ByteVector& out, const char* type, const ByteVector& data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBe32(out, static_cast<std::uint32_t>(crc));
}

// A JPEG marker segment: marker, length, body.
void Segment(ByteVector& out, unsigned marker, const ByteVector& body) {
    out.push_back(0xFF);
    out.push_back(static_cast<std::uint8_t>(marker));
    // The length field counts its own two bytes but not the marker: the 65-byte quantisation table
    // gives 67. Bodies over 65533 bytes do not fit the field.
    PutBe16(out, static_cast<unsigned>(body.size() + 2));
    out.insert(out.end(), body.begin(), body.end());
}

// Entropy-coded bits, most significant first, with a zero stuffed after each 0xFF.
class BitWriter {
public:
    explicit BitWriter(ByteVector& out) : out_(out) {}
    // Only the low `bits` bits of `value` are used, so Put(5, 3) appends 1, 0, 1; a count of 0
    // appends nothing.
    void Put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            byte_ = static_cast<std::uint8_t>((byte_ << 1) | ((value >> i) & 1U));
            if (++count_ == 8) {
                Emit();
            }
        }
    }
    // Pads the last byte with ones, as JPEG expects before a marker. Without this call up to seven
    // pending bits would be lost, since there is no destructor to write them.
    void Flush() {
        while (count_ != 0) {
            Put(1, 1);
        }
    }

private:
    void Emit() {
        out_.push_back(byte_);
        if (byte_ == 0xFF) {
            out_.push_back(0);
        }
        byte_ = 0;
        count_ = 0;
    }
    ByteVector& out_;
    std::uint8_t byte_ = 0;
    int count_ = 0;
};

void JpegStart(ByteVector& out, int sofMarker, int width, int height) {
    out = {0xFF, 0xD8};
    ByteVector dqt(65, 1); // table 0 of 8-bit entries, all 1
    dqt[0] = 0;
    Segment(out, 0xDB, dqt);
    // One component with 1x1 sampling and quantisation table 0. Height comes before width, and
    // each keeps only its low 16 bits.
    Segment(out, static_cast<unsigned>(sofMarker),
            {8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
             static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 1, 1, 0x11,
             0});
}

void ScanHeader(ByteVector& out, int ss, int se) {
    Segment(out, 0xDA,
            {1, 1, 0x00, static_cast<std::uint8_t>(ss), static_cast<std::uint8_t>(se), 0x00});
}

} // namespace

ByteVector MakeRawPng(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                      const ByteVector& idat, std::size_t padding) {
    ByteVector out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ByteVector ihdr;
    PutBe32(ihdr, width);
    PutBe32(ihdr, height);
    ihdr.push_back(static_cast<std::uint8_t>(bitDepth));
    ihdr.push_back(static_cast<std::uint8_t>(colourType));
    // Compression, filter and interlace method, all 0: the image is not interlaced.
    ihdr.insert(ihdr.end(), {0, 0, 0});
    PngChunk(out, "IHDR", ihdr);
    PngChunk(out, "IDAT", idat);
    if (padding > 0) {
        PngChunk(out, "prVt", ByteVector(padding));
    }
    PngChunk(out, "IEND", {});
    return out;
}

ByteVector DeflatedZeros(std::size_t n) {
    const ByteVector zeros(n);
    // The bound is the worst case, so level 9 output fits; compress2 then sets `size` to the real
    // length for the resize.
    uLongf size = compressBound(static_cast<uLong>(n));
    ByteVector out(size);
    compress2(out.data(), &size, zeros.data(), static_cast<uLong>(n), 9);
    out.resize(size);
    return out;
}

ByteVector MakeScanFlood(int width, int height, int acScans) {
    ByteVector out;
    JpegStart(out, 0xC2, width, height);
    // DC: category 0 is the one-bit code 0. AC: EOBn (n = 0..14) are the 4-bit codes n.
    ByteVector dc(18, 0); // table 0, one code of one bit, symbol 0
    dc[1] = 1;
    Segment(out, 0xC4, dc);
    ByteVector ac(17 + 15, 0); // table 0, fifteen codes of four bits
    ac[0] = 0x10;
    // Canonical codes of one length count up from 0, so symbol n gets code n. Fifteen of the
    // sixteen are used because JPEG reserves the all-ones code.
    ac[4] = 15;
    for (unsigned n = 0; n < 15; ++n) {
        ac[17 + n] = static_cast<std::uint8_t>(n << 4);
    }
    Segment(out, 0xC4, ac);
    // Partial blocks count as whole ones: 17 x 9 pixels give 3 * 2 = 6 blocks.
    const std::uint32_t blocks =
        static_cast<std::uint32_t>((width + 7) / 8) * static_cast<std::uint32_t>((height + 7) / 8);
    ScanHeader(out, 0, 0);
    {
        BitWriter bits(out);
        for (std::uint32_t i = 0; i < blocks; ++i) {
            bits.Put(0, 1);
        }
        bits.Flush();
    }
    for (int s = 0; s < acScans; ++s) {
        ScanHeader(out, 1, 63);
        BitWriter bits(out);
        for (std::uint32_t left = blocks; left > 0;) {
            // EOB14 reaches at most 16384 + 16383 = 32767 blocks. For 40000 blocks the first run
            // is 32767 (n = 14, extra bits 16383), the second 7233 (n = 12, extra bits 3137).
            const std::uint32_t run = left < 32767 ? left : 32767;
            int n = 0;
            while ((run >> (n + 1)) != 0) {
                ++n;
            }
            bits.Put(static_cast<std::uint32_t>(n), 4);
            bits.Put(run - (1U << n), n);
            left -= run;
        }
        bits.Flush();
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

ByteVector MakeJpegHeader(int sofMarker, int width, int height, std::size_t commentBytes) {
    ByteVector out;
    JpegStart(out, sofMarker, width, height);
    if (commentBytes > 0) {
        Segment(out, 0xFE, ByteVector(commentBytes, ' '));
    }
    ScanHeader(out, 0, 0);
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

ByteVector MakeRleBmp(std::int32_t width, std::int32_t height, std::size_t dataBytes) {
    DibLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 8;
    layout.compression = 1; // BI_RLE8
    layout.palette.assign(256 * 4, 0);
    // The codes are byte pairs, so an even `dataBytes` makes the last pair 0, 1: six bytes give
    // two line ends and the end of the bitmap.
    layout.pixels.assign(dataBytes < 2 ? 2 : dataBytes, 0); // end-of-line codes
    layout.pixels[layout.pixels.size() - 1] = 1;            // then end of bitmap
    return MakeBmp(layout);
}

bool WriteSparseFile(const std::string& path, const ByteVector& start, std::uint64_t size) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(start.data()),
                  static_cast<std::streamsize>(start.size()));
        // Flushing here brings out a failed open or write before the file is resized; the block
        // then closes the stream.
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::resize_file(path, size, error);
    return !error;
}

} // namespace tonvik::testing
