// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tonvik {

// An EXIF block's TIFF structure as the camera laid it out: where each directory and each
// entry sits, so that values can be read and changed where they are. Nothing is copied and
// the maker note is never parsed: its own offsets stay valid only while it stays in place.
struct ExifEntry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::size_t at = 0;         // the 12-byte entry in the block
    std::size_t valueAt = 0;    // its value: inside the entry or where the offset points
    std::size_t valueBytes = 0; // 0 for a type the walker does not know
};

struct ExifIfd {
    enum class Kind { Image, Exif, Gps, Interop, Thumbnail };
    Kind kind = Kind::Image;
    std::size_t at = 0; // the entry count, followed by the entries and the next offset
    std::vector<ExifEntry> entries;
    std::size_t nextAt = 0; // the next-directory offset; 0 when the block ends before it
    std::size_t End() const { return at + 2 + entries.size() * 12 + (nextAt != 0 ? 4 : 0); }
};

// Something found not to hold: the entry to take out (the pointer to a damaged directory,
// an entry whose value lies outside the block) and why, for the user.
struct ExifDamage {
    std::size_t ifd = 0; // index into ExifLayout::ifds
    std::size_t entry = 0;
    std::string reason;
};

struct ExifLayout {
    bool bigEndian = false;
    std::vector<ExifIfd> ifds; // IFD0 first, then the EXIF, GPS and interoperability ones
                               // it points to, then the thumbnail chain from IFD0's next
    std::vector<ExifDamage> damage;

    const ExifIfd* Find(ExifIfd::Kind kind) const;
    const ExifEntry* Find(ExifIfd::Kind kind, std::uint16_t tag) const;
};

// A block whose header or first directory does not hold.
struct ExifError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Walks the block: the header, IFD0, the EXIF, GPS and interoperability directories and
// the chain of directories after IFD0 (the thumbnail). Each directory is visited once and
// may not overlap another, so the work is bounded by the block's size whatever its
// pointers say; loops, repeated pointers and values outside the block become damage.
// Throws ExifError when IFD0 itself cannot be read.
ExifLayout ReadExifLayout(const std::uint8_t* data, std::size_t size);

// Reads fields in the block's byte order; the caller has checked the bytes exist.
struct ExifBytes {
    const std::uint8_t* data;
    bool bigEndian;
    std::uint16_t U16(std::size_t at) const;
    std::uint32_t U32(std::size_t at) const;
};

// The bytes one value of `type` takes; 0 for a type TIFF does not define.
std::size_t ExifTypeSize(std::uint16_t type);

} // namespace tonvik
