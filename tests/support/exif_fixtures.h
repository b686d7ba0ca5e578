// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// EXIF blocks laid out byte by byte as cameras lay them out, maker notes included, so the
// program's handling of offsets it does not understand can be checked.
namespace tonvik::testing {

// A TIFF structure written field by field in either byte order.
class TiffWriter {
public:
    struct Field {
        std::uint16_t tag = 0, type = 0;
        std::uint32_t count = 0;
        std::vector<std::uint8_t> value; // in the writer's byte order
    };
    // Where a written directory landed: its start, each entry's 4-byte value field, and its
    // next-directory offset.
    struct Written {
        std::size_t at = 0;
        std::vector<std::size_t> valueFields;
        std::size_t nextAt = 0;
    };

    // Starts with the TIFF header whose IFD0 offset is 8, or with no header at all.
    explicit TiffWriter(bool bigEndian, bool header = true);

    std::vector<std::uint8_t> bytes;

    std::size_t Size() const { return bytes.size(); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void Raw(const std::vector<std::uint8_t>& b);
    void Text(const std::string& s); // without a terminating NUL
    void Patch32(std::size_t at, std::uint32_t v);

    Field Short(std::uint16_t tag, const std::vector<std::uint16_t>& values) const;
    Field Long(std::uint16_t tag, const std::vector<std::uint32_t>& values) const;
    Field SignedLong(std::uint16_t tag, const std::vector<std::int32_t>& values) const;
    Field Rational(std::uint16_t tag,
                   const std::vector<std::pair<std::uint32_t, std::uint32_t>>& values) const;
    static Field Ascii(std::uint16_t tag, const std::string& text); // NUL added
    static Field Undefined(std::uint16_t tag, const std::vector<std::uint8_t>& value);

    // Writes a directory at the end: the entries, a next offset of 0, then the values that
    // do not fit in an entry. An offset written is the position plus `shift`: the place of
    // a maker note written on its own, or minus the place of its own TIFF header.
    Written Ifd(const std::vector<Field>& fields, std::ptrdiff_t shift = 0);

private:
    bool bigEndian_;
};

// A camera's EXIF block and where its parts lie.
struct CameraExif {
    std::vector<std::uint8_t> block;
    std::size_t makerNoteAt = 0, makerNoteSize = 0;
    std::vector<std::uint8_t> thumbnail; // a JPEG in IFD1
    std::size_t ifd0 = 8, exifIfd = 0, gpsIfd = 0, interopIfd = 0, thumbnailIfd = 0;
    // The value fields of the pointers in IFD0 and the EXIF directory, to bend them.
    std::size_t gpsPointer = 0, interopPointer = 0;
};

// Little-endian, Make "Canon": the maker note is a bare directory whose values follow it
// at offsets counted from the TIFF header, and its footer records its place, as Canon's do.
CameraExif CanonStyleExif(int orientation, int width, int height);

// Big-endian, Make "NIKON CORPORATION": the maker note has its own "Nikon" header and TIFF
// header its offsets count from, and an enciphered shot-info block of the D300.
CameraExif NikonStyleExif(int orientation, int width, int height);

// Little-endian IFD0 of `entries` entries whose values all lie on the same `valueBytes`
// bytes, and a pointer to the EXIF directory that leads back to IFD0.
std::vector<std::uint8_t> RepeatedPointersExif(std::size_t entries, std::size_t valueBytes);

// A Canon maker note whose directory has `entries` entries, each on the same `valueBytes`
// bytes; `makerNoteAt` and `makerNoteSize` say where it lies.
CameraExif MakerNoteBombExif(std::size_t entries, std::size_t valueBytes);

// True when `bytes` occur in `in`.
bool Contains(const std::vector<std::uint8_t>& in, const std::vector<std::uint8_t>& bytes);

// The block as an APP1 segment put right after a JPEG's start marker.
std::vector<std::uint8_t> WithExifSegment(std::vector<std::uint8_t> jpeg,
                                          const std::vector<std::uint8_t>& block);

} // namespace tonvik::testing
