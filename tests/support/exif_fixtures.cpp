// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/exif_fixtures.h"

#include <algorithm>

#include "support/jpeg_png_fixtures.h"

namespace tonvik::testing {

namespace {

// TIFF field type numbers; Ascii and Undefined write theirs, 2 and 7, as literals.
constexpr std::uint16_t kShort = 3, kLong = 4, kRational = 5, kSLong = 9;

std::vector<std::uint8_t> Thumbnail() {
    JpegLayout thumb;
    thumb.width = 16;
    thumb.height = 8;
    // At 16 by 8 pixels the largest samples are 15 * 15 = 225 and 7 * 30 = 210, so both gradients
    // fit a byte.
    thumb.pixel = [](int x, int y, std::uint8_t* s) {
        s[0] = static_cast<std::uint8_t>(x * 15);
        s[1] = static_cast<std::uint8_t>(y * 30);
        s[2] = 90;
    };
    return MakeJpeg(thumb);
}

// Reads back what U32 wrote, taking the most significant byte first: index 0 in big-endian data,
// index 3 in little-endian. The bytes 08 00 00 00 read as 8 in little-endian order.
std::uint32_t OffsetAt(const std::vector<std::uint8_t>& b, std::size_t at, bool bigEndian) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t byte = b[at + (bigEndian ? i : 3 - i)];
        v = (v << 8) | byte;
    }
    return v;
}

// What both cameras write around their maker note: IFD0, the EXIF directory holding the
// maker note, the interoperability and GPS directories, IFD1 with a JPEG thumbnail.
// `makerNote` makes the note for the place it will have in the block.
template <typename MakeNote>
CameraExif Camera(bool bigEndian, const std::string& make, const std::string& model,
                  int orientation, int width, int height, bool longDimensions, MakeNote makerNote) {
    TiffWriter w(bigEndian);
    CameraExif c;
    // A trial run at place 0, only to learn the size. The note must have the same size wherever it
    // is placed, or the copy below would not fill exactly the room reserved for it.
    const std::size_t noteSize = makerNote(0).size();
    const auto dimension = [&](std::uint16_t tag, int v) {
        return longDimensions ? w.Long(tag, {static_cast<std::uint32_t>(v)})
                              : w.Short(tag, {static_cast<std::uint16_t>(v)});
    };
    // The two pointers are written as 0 because their directories have no place yet, and are
    // patched later. They are reached by position, `valueFields[4]` and `[5]`, so a field added
    // before them shifts these indexes.
    const TiffWriter::Written ifd0 =
        w.Ifd({TiffWriter::Ascii(0x010F, make), TiffWriter::Ascii(0x0110, model),
               w.Short(0x0112, {static_cast<std::uint16_t>(orientation)}),
               w.Rational(0x011A, {{180, 1}}), w.Long(0x8769, {0}), w.Long(0x8825, {0})});
    c.exifIfd = w.Size();
    w.Patch32(ifd0.valueFields[4], static_cast<std::uint32_t>(c.exifIfd));
    // The maker note goes in as zeros of the right size. That fixes its place, which a note with
    // offsets from the TIFF header needs before it can be made.
    const TiffWriter::Written exif =
        w.Ifd({w.Rational(0x829A, {{1, 250}}), w.Rational(0x829D, {{56, 10}}),
               TiffWriter::Ascii(0x9003, "2024:05:17 14:03:22"),
               TiffWriter::Undefined(0x927C, std::vector<std::uint8_t>(noteSize)),
               dimension(0xA002, width), dimension(0xA003, height), w.Long(0xA005, {0})});
    // The entry holds an offset, not the value itself, because the note is longer than four bytes.
    c.makerNoteAt = OffsetAt(w.bytes, exif.valueFields[3], bigEndian);
    c.makerNoteSize = noteSize;
    const std::vector<std::uint8_t> note = makerNote(c.makerNoteAt);
    std::copy(note.begin(), note.end(),
              w.bytes.begin() + static_cast<std::ptrdiff_t>(c.makerNoteAt));
    c.interopIfd = w.Size();
    // Entry 6 is the interoperability pointer 0xA005, written as 0 above.
    c.interopPointer = exif.valueFields[6];
    w.Patch32(c.interopPointer, static_cast<std::uint32_t>(c.interopIfd));
    w.Ifd({TiffWriter::Ascii(0x0001, "R98")});
    c.gpsIfd = w.Size();
    c.gpsPointer = ifd0.valueFields[5];
    w.Patch32(c.gpsPointer, static_cast<std::uint32_t>(c.gpsIfd));
    w.Ifd({TiffWriter::Ascii(0x0001, "N"), w.Rational(0x0002, {{52, 1}, {13, 1}, {4000, 100}})});
    c.thumbnailIfd = w.Size();
    // IFD1 has no tag pointing to it; it is reached through the next-directory offset of IFD0.
    w.Patch32(ifd0.nextAt, static_cast<std::uint32_t>(c.thumbnailIfd));
    c.thumbnail = Thumbnail();
    const TiffWriter::Written ifd1 =
        w.Ifd({w.Short(0x0103, {6}), w.Long(0x0201, {0}),
               w.Long(0x0202, {static_cast<std::uint32_t>(c.thumbnail.size())})});
    // Entry 1 is the thumbnail's offset. The JPEG is appended next, so the current size is its
    // place; nothing may be written in between.
    w.Patch32(ifd1.valueFields[1], static_cast<std::uint32_t>(w.Size()));
    w.Raw(c.thumbnail);
    c.block = std::move(w.bytes);
    return c;
}

// The first value is the caller's; the rest run through 1 to 13 by position, such as 8 at index 1
// and 2 at index 2, so the contents are the same in every run.
std::vector<std::uint16_t> Series(std::size_t n, std::uint16_t first) {
    std::vector<std::uint16_t> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        v[i] = static_cast<std::uint16_t>(i == 0 ? first : (i * 7) % 13 + 1);
    }
    return v;
}

} // namespace

// Without a header the writer serves as a scratch buffer for values in the chosen byte order, or
// for a block whose positions count from 0.
TiffWriter::TiffWriter(bool bigEndian, bool header) : bigEndian_(bigEndian) {
    if (header) {
        Text(bigEndian ? "MM" : "II");
        U16(42);
        U32(8);
    }
}

void TiffWriter::U16(std::uint16_t v) {
    const auto high = static_cast<std::uint8_t>(v >> 8), low = static_cast<std::uint8_t>(v);
    bytes.push_back(bigEndian_ ? high : low);
    bytes.push_back(bigEndian_ ? low : high);
}

void TiffWriter::U32(std::uint32_t v) {
    // U16 orders the bytes within each half, so only the order of the halves is chosen here.
    U16(static_cast<std::uint16_t>(bigEndian_ ? v >> 16 : v));
    U16(static_cast<std::uint16_t>(bigEndian_ ? v : v >> 16));
}

void TiffWriter::Raw(const std::vector<std::uint8_t>& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
}

void TiffWriter::Text(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
}

// Replaces four existing bytes in the writer's byte order. They must already be there: nothing is
// grown or checked.
void TiffWriter::Patch32(std::size_t at, std::uint32_t v) {
    TiffWriter w(bigEndian_, false);
    w.U32(v);
    std::copy(w.bytes.begin(), w.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

TiffWriter::Field TiffWriter::Short(std::uint16_t tag,
                                    const std::vector<std::uint16_t>& values) const {
    TiffWriter w(bigEndian_, false);
    for (const std::uint16_t v : values) {
        w.U16(v);
    }
    return {tag, kShort, static_cast<std::uint32_t>(values.size()), std::move(w.bytes)};
}

TiffWriter::Field TiffWriter::Long(std::uint16_t tag,
                                   const std::vector<std::uint32_t>& values) const {
    TiffWriter w(bigEndian_, false);
    for (const std::uint32_t v : values) {
        w.U32(v);
    }
    return {tag, kLong, static_cast<std::uint32_t>(values.size()), std::move(w.bytes)};
}

TiffWriter::Field TiffWriter::SignedLong(std::uint16_t tag,
                                         const std::vector<std::int32_t>& values) const {
    // Negative values keep their two's complement bits, -1 becoming 0xFFFFFFFF, so Long can write
    // them and only the type is changed afterwards.
    std::vector<std::uint32_t> bits(values.begin(), values.end());
    Field f = Long(tag, bits);
    f.type = kSLong;
    return f;
}

TiffWriter::Field
TiffWriter::Rational(std::uint16_t tag,
                     const std::vector<std::pair<std::uint32_t, std::uint32_t>>& values) const {
    TiffWriter w(bigEndian_, false);
    for (const auto& [numerator, denominator] : values) {
        w.U32(numerator);
        w.U32(denominator);
    }
    // The count is of fractions, not of numbers: three pairs give a count of 3 and 24 bytes.
    return {tag, kRational, static_cast<std::uint32_t>(values.size()), std::move(w.bytes)};
}

TiffWriter::Field TiffWriter::Ascii(std::uint16_t tag, const std::string& text) {
    std::vector<std::uint8_t> value(text.begin(), text.end());
    // The NUL belongs to the count, so "N" has count 2 and still fits in its entry.
    value.push_back(0);
    return {tag, 2, static_cast<std::uint32_t>(value.size()), std::move(value)};
}

TiffWriter::Field TiffWriter::Undefined(std::uint16_t tag, const std::vector<std::uint8_t>& value) {
    return {tag, 7, static_cast<std::uint32_t>(value.size()), value};
}

TiffWriter::Written TiffWriter::Ifd(const std::vector<Field>& fields, std::ptrdiff_t shift) {
    Written out;
    out.at = Size();
    // Where the first outside value will land: after the 2-byte count, 12 bytes per entry and the
    // 4-byte next offset. Six entries at 8 give 8 + 2 + 72 + 4 = 86.
    std::size_t data = out.at + 2 + 12 * fields.size() + 4;
    U16(static_cast<std::uint16_t>(fields.size()));
    for (const Field& f : fields) {
        U16(f.tag);
        U16(f.type);
        U32(f.count);
        // Noted for inline values and offsets alike, so that indexes here match those of `fields`.
        out.valueFields.push_back(Size());
        if (f.value.size() <= 4) {
            Raw(f.value);
            // Short values sit at the start of the field in both byte orders, with zeros after
            // them.
            bytes.resize(bytes.size() + 4 - f.value.size());
        } else {
            U32(static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(data) + shift));
            // Values start at even distances from the first one: "NIKON D300" with its NUL is 11
            // bytes and takes 12. The count stays 11.
            data += f.value.size() + f.value.size() % 2;
        }
    }
    out.nextAt = Size();
    U32(0);
    // Must use the same order, size test and padding as the loop above, or the offsets already
    // written would miss their values.
    for (const Field& f : fields) {
        if (f.value.size() > 4) {
            Raw(f.value);
            bytes.resize(bytes.size() + f.value.size() % 2);
        }
    }
    return out;
}

CameraExif CanonStyleExif(int orientation, int width, int height) {
    return Camera(false, "Canon", "Canon PowerShot SX60 HS", orientation, width, height, false,
                  [](std::size_t at) {
                      // Positions in this headerless writer count from 0, and the shift by `at`
                      // turns them into offsets from the camera block's TIFF header.
                      TiffWriter w(false, false);
                      // Both series start with their own length in bytes: 49 * 2 = 98 and 34 * 2 =
                      // 68.
                      w.Ifd({w.Short(0x0001, Series(49, 98)), w.Short(0x0004, Series(34, 68)),
                             TiffWriter::Ascii(0x0006, "IMG:PowerShot SX60 HS JPEG"),
                             TiffWriter::Ascii(0x0007, "Firmware Version 1.00"),
                             w.Long(0x0010, {0x4040000}), w.SignedLong(0x0035, {16, 60, 0, 0})},
                            static_cast<std::ptrdiff_t>(at));
                      // Canon's footer: the note's own place, by which readers tell that it
                      // was moved.
                      w.Text(std::string("II*\0", 4));
                      w.U32(static_cast<std::uint32_t>(at));
                      return w.bytes;
                  });
}

CameraExif NikonStyleExif(int orientation, int width, int height) {
    return Camera(
        true, "NIKON CORPORATION", "NIKON D300", orientation, width, height, true, [](std::size_t) {
            // The place is ignored: offsets count from the inner TIFF header, so the note has the
            // same bytes wherever it lies.
            TiffWriter w(true, false);
            w.Raw({'N', 'i', 'k', 'o', 'n', 0, 2, 0x10, 0, 0});
            TiffWriter inner(true);
            std::vector<std::uint8_t> shotInfo{'0', '2', '1', '0'};
            // The D300's length: 5291 bytes, whose tail a rewrite pads.
            for (int i = 4; i < 5291; ++i) {
                // The cast keeps the low byte, so each byte is 97 above the last, modulo 256. Ifd
                // adds a zero after the odd length without counting it.
                shotInfo.push_back(static_cast<std::uint8_t>(i * 97 + 13));
            }
            inner.Ifd({TiffWriter::Undefined(0x0001, {'0', '2', '1', '0'}),
                       inner.Short(0x0002, {0, 200}), TiffWriter::Ascii(0x0004, "FINE "),
                       TiffWriter::Ascii(0x001D, "4012345"),
                       TiffWriter::Undefined(0x0091, shotInfo), inner.Long(0x00A7, {12345})});
            w.Raw(inner.bytes);
            return w.bytes;
        });
}

// A directory of `entries` UNDEFINED entries at the writer's end, every value at `valueAt`.
void SharedValueIfd(TiffWriter& w, std::size_t entries, std::size_t valueBytes,
                    std::size_t valueAt) {
    // Writes the count and the entries only; the caller adds the next offset and the shared bytes.
    // `valueAt` acts as an offset only for values longer than four bytes.
    w.U16(static_cast<std::uint16_t>(entries));
    for (std::size_t i = 0; i < entries; ++i) {
        w.U16(static_cast<std::uint16_t>(0xC000 + i % 0x1000)); // no pointer tag among them
        w.U16(7);
        w.U32(static_cast<std::uint32_t>(valueBytes));
        w.U32(static_cast<std::uint32_t>(valueAt));
    }
}

std::vector<std::uint8_t> RepeatedPointersExif(std::size_t entries, std::size_t valueBytes) {
    TiffWriter w(false);
    // One entry more than asked for, for the EXIF pointer: with 2 entries the values start at 8 +
    // 2 + 36 + 4 = 50.
    const std::size_t valueAt = 8 + 2 + 12 * (entries + 1) + 4;
    SharedValueIfd(w, entries, valueBytes, valueAt);
    // Raises the count already written at the start of IFD0, low byte first as this writer is
    // little-endian.
    w.bytes[8] = static_cast<std::uint8_t>(entries + 1); // and the EXIF pointer, to IFD0
    w.bytes[9] = static_cast<std::uint8_t>((entries + 1) >> 8);
    w.U16(0x8769);
    w.U16(kLong);
    w.U32(1);
    // Offset 8 is IFD0 itself, which closes the loop; the 0 after it is the next-directory offset.
    w.U32(8);
    w.U32(0);
    w.bytes.resize(valueAt + valueBytes, 0x5A);
    return std::move(w.bytes);
}

CameraExif MakerNoteBombExif(std::size_t entries, std::size_t valueBytes) {
    CameraExif c;
    // The shared bytes are counted once. With 100 entries on 1000 bytes the note takes 2 + 1200 +
    // 4 + 1000 = 2206 bytes, while its entries claim 100000.
    c.makerNoteSize = 2 + 12 * entries + 4 + valueBytes;
    TiffWriter w(false);
    const TiffWriter::Written ifd0 =
        w.Ifd({TiffWriter::Ascii(0x010F, "Canon"), w.Long(0x8769, {0})});
    c.exifIfd = w.Size();
    w.Patch32(ifd0.valueFields[1], static_cast<std::uint32_t>(c.exifIfd));
    const TiffWriter::Written exif =
        w.Ifd({TiffWriter::Undefined(0x927C, std::vector<std::uint8_t>(c.makerNoteSize))});
    c.makerNoteAt = OffsetAt(w.bytes, exif.valueFields[0], false);
    // Drops the reserved zeros so that the note's directory is written in their place; the EXIF
    // entry keeps its offset and size.
    w.bytes.resize(c.makerNoteAt);
    SharedValueIfd(w, entries, valueBytes, c.makerNoteAt + 2 + 12 * entries + 4);
    w.U32(0);
    // Directory and next offset are written, so this adds exactly the `valueBytes` shared bytes
    // and reaches the size the EXIF entry states.
    w.bytes.resize(c.makerNoteAt + c.makerNoteSize, 0xA5);
    c.block = std::move(w.bytes);
    return c;
}

bool Contains(const std::vector<std::uint8_t>& in, const std::vector<std::uint8_t>& bytes) {
    // Empty `bytes` count as found unless `in` is empty too.
    return std::search(in.begin(), in.end(), bytes.begin(), bytes.end()) != in.end();
}

std::vector<std::uint8_t> WithExifSegment(std::vector<std::uint8_t> jpeg,
                                          const std::vector<std::uint8_t>& block) {
    // The length covers its own two bytes and the six of the "Exif" identifier, but not the
    // marker: a block of 100 gives 108. The field has 16 bits, so a block may have at most 65527
    // bytes.
    const std::size_t length = block.size() + 8;
    std::vector<std::uint8_t> segment{0xFF,
                                      0xE1,
                                      static_cast<std::uint8_t>(length >> 8),
                                      static_cast<std::uint8_t>(length),
                                      'E',
                                      'x',
                                      'i',
                                      'f',
                                      0,
                                      0};
    segment.insert(segment.end(), block.begin(), block.end());
    // The start marker takes two bytes, so `jpeg` must have at least those.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

} // namespace tonvik::testing
