// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstring>

#include "codecs/decode_errors.h"
#include "codecs/dib_reader.h"

namespace tonvik::dib {

namespace {

// Walks the RLE codes. Rows are cleared only when the codes reach them (and the rest at
// the end), so a short file that declares a huge picture fails before touching its memory.
class RleDecoder {
public:
    RleDecoder(const Header& h, const std::uint8_t* bits, std::size_t size, const char* kind,
               TBitmap& out)
        : h_(h), bits_(bits), size_(size), kind_(kind), out_(out), four_(h.compression == kRle4) {}

    // Each Step uses up at least two bytes, reports the end or throws, so the loop cannot run
    // forever.
    void Run() {
        while (!Step()) {
        }
        // An end code may come early, or after an offset that jumped over rows; rows no pixel has
        // reached yet become index 0 here.
        ClearRowsUpTo(h_.height);
    }

private:
    // One code; true at the end of the bitmap.
    bool Step() {
        if (pos_ + 2 > size_) {
            if (row_ >= h_.height) {
                return true; // every row was closed; only the end code is missing
            }
            ThrowDamaged(kind_, "its RLE data ends before the end of the picture");
        }
        const unsigned count = bits_[pos_];
        const unsigned value = bits_[pos_ + 1];
        pos_ += 2;
        // A nonzero first byte is a run length. After a zero, the second byte is 0 for end of row,
        // 1 for end of picture, 2 for an offset, and 3 to 255 for a count of literal pixels.
        if (count > 0) {
            Repeat(count, value);
            return false;
        }
        switch (value) {
        case 0:
            NextRow();
            return false;
        case 1:
            return true;
        case 2:
            Delta();
            return false;
        default:
            Literal(value);
            return false;
        }
    }

    void Repeat(unsigned count, unsigned value) {
        std::uint8_t* row = Room(count);
        for (unsigned i = 0; i < count; ++i) {
            // A 4-bit run alternates the two halves of the byte, high half first: count 5 with
            // value 0x3A gives 3, A, 3, A, 3.
            const unsigned index = four_ ? ((i & 1) ? value & 0x0F : value >> 4) : value;
            Put(row, x_ + i, index);
        }
        x_ += count;
    }

    void Literal(unsigned count) {
        const std::size_t bytes = four_ ? (count + 1) / 2 : count;
        // Only the pixel bytes must be there, not the pad byte. Five 4-bit pixels take 3 bytes but
        // advance `pos_` by 4; if the data stops before the pad, `pos_` ends one past `size_`,
        // which the test in Step copes with.
        if (pos_ + bytes > size_) {
            ThrowDamaged(kind_, "its RLE data ends inside a run of pixels");
        }
        std::uint8_t* row = Room(count);
        const std::uint8_t* in = bits_ + pos_;
        for (unsigned i = 0; i < count; ++i) {
            const unsigned index = four_ ? ((i & 1) ? in[i / 2] & 0x0F : in[i / 2] >> 4) : in[i];
            Put(row, x_ + i, index);
        }
        x_ += count;
        pos_ += (bytes + 1) & ~std::size_t{1}; // literal runs are padded to whole words
    }

    void NextRow() {
        if (row_ >= h_.height) {
            ThrowDamaged(kind_, "its RLE data goes on past the last row");
        }
        ++row_;
        x_ = 0;
    }

    void Delta() {
        if (pos_ + 2 > size_) {
            ThrowDamaged(kind_, "its RLE data ends inside an offset");
        }
        x_ += bits_[pos_];
        row_ += bits_[pos_ + 1];
        pos_ += 2;
        // Landing exactly on the right or last edge is allowed, since an end code may follow; Room
        // refuses pixels there.
        if (x_ > h_.width || row_ > h_.height) {
            ThrowDamaged(kind_, "an RLE offset moves past the edge of the picture");
        }
    }

    // The row the next `count` pixels go to, checked to hold them.
    std::uint8_t* Room(unsigned count) {
        if (row_ >= h_.height) {
            ThrowDamaged(kind_, "its RLE data goes on past the last row");
        }
        if (x_ + count > h_.width) {
            ThrowDamaged(kind_, "an RLE run goes past the end of a row");
        }
        // Clearing must come before the caller writes, as it would otherwise wipe the new pixels.
        ClearRowsUpTo(row_ + 1);
        return out_.ScanLine(static_cast<int>(h_.topDown ? row_ : h_.height - 1 - row_));
    }

    void Put(std::uint8_t* row, std::int64_t x, unsigned index) const {
        if (!four_) {
            row[x] = static_cast<std::uint8_t>(index);
            return;
        }
        // Two pixels share a byte, the even one in the high half, so the other half is kept: x = 3
        // changes the low half of byte 1.
        std::uint8_t& byte = row[x >> 1];
        byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | index)
                       : static_cast<std::uint8_t>((byte & 0x0F) | (index << 4));
    }

    // `cleared_` counts rows in stored order and only grows, so no row is zeroed twice and pixels
    // already written survive.
    void ClearRowsUpTo(std::int64_t rows) {
        for (; cleared_ < rows; ++cleared_) {
            const int y = static_cast<int>(h_.topDown ? cleared_ : h_.height - 1 - cleared_);
            std::memset(out_.ScanLine(y), 0, out_.Stride());
        }
    }

    const Header& h_;
    const std::uint8_t* bits_;
    std::size_t size_;
    const char* kind_;
    TBitmap& out_;
    bool four_;
    std::size_t pos_ = 0;
    std::int64_t x_ = 0;
    std::int64_t row_ = 0;
    std::int64_t cleared_ = 0;
};

} // namespace

void DecodeRle(const Header& h, const std::uint8_t* bits, std::size_t size, const char* kind,
               TBitmap& out) {
    RleDecoder(h, bits, size, kind, out).Run();
}

} // namespace tonvik::dib
