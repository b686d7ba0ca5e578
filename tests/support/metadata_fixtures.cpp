// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/metadata_fixtures.h"

#include <exiv2/exiv2.hpp>

#include <stdexcept>

#include "support/jpeg_png_fixtures.h"

namespace tonvik::testing {

namespace {

// Builds an ICC profile by hand and moves photo metadata between a PhotoMetadata and a file
// through Exiv2. FillExif is the one place that maps the struct to EXIF tags, so the file written
// by WritePhotoMetadata and the block from MakeExifBlock carry the same ones. ReadPhotoMetadata
// goes the other way and turns missing entries into empty strings or 0. The byte helpers overwrite
// at fixed offsets, so their buffer must already have its full size.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
}

// Reads exactly four characters, so shorter names need trailing spaces, as in "XYZ ".
void PutTag(std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(tag[i]);
    }
}

// Apart from orientation and the thumbnail, tags are set even from empty strings or zeros,
// replacing what the EXIF data held.
void FillExif(Exiv2::ExifData& exif, const PhotoMetadata& m) {
    if (m.orientation != 0) {
        // The cast matters: the C++ type assigned selects the EXIF type, here an unsigned short.
        exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(m.orientation);
    }
    exif["Exif.Photo.DateTimeOriginal"] = m.dateTaken;
    exif["Exif.Image.Make"] = m.make;
    exif["Exif.Image.Model"] = m.model;
    exif["Exif.Image.Copyright"] = m.copyright;
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    // Gives the entry a rational type first, so that setValue parses text such as "52/1 31/1 12/1"
    // into fractions.
    exif["Exif.GPSInfo.GPSLatitude"] = Exiv2::URationalValue();
    exif["Exif.GPSInfo.GPSLatitude"].setValue(m.gpsLatitude);
    exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(m.pixelWidth);
    exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(m.pixelHeight);
    if (m.hasThumbnail) {
        JpegLayout thumb;
        // A ramp from 0 to 140 across the default 8 x 8 thumbnail.
        thumb.pixel = [](int x, int, std::uint8_t* s) { s[0] = s[1] = s[2] = x * 20; };
        const std::vector<std::uint8_t> jpeg = MakeJpeg(thumb);
        Exiv2::ExifThumb(exif).setJpegThumbnail(jpeg.data(), static_cast<long>(jpeg.size()));
    }
}

std::string Text(const Exiv2::ExifData& exif, const char* key) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() ? "" : it->toString();
}

} // namespace

std::vector<std::uint8_t> MakeIccProfile(std::size_t size, const char* colourSpace) {
    std::vector<std::uint8_t> p(size);
    // The header's first field must equal the profile's real length.
    Put32(p, 0, static_cast<std::uint32_t>(size));
    Put32(p, 8, 0x02100000); // version 2.1
    PutTag(p, 12, "mntr");
    PutTag(p, 16, colourSpace);
    PutTag(p, 20, "XYZ ");
    PutTag(p, 36, "acsp");
    Put32(p, 68, 0x0000F6D6); // D50, as the profile connection space needs
    Put32(p, 72, 0x00010000);
    Put32(p, 76, 0x0000D32D);
    Put32(p, 128, 1); // one tag
    PutTag(p, 132, "zzzz");
    // The data starts after the 128-byte header, the 4-byte tag count and one 12-byte entry: 144.
    // A profile of 200 bytes leaves 56 for the tag, and the size below cannot go under 144.
    Put32(p, 136, 144);
    Put32(p, 140, static_cast<std::uint32_t>(size - 144));
    for (std::size_t i = 144; i < size; ++i) {
        // The division keeps the pattern from repeating every 256 bytes: offset 144 holds 240 and
        // offset 400 holds 241, so misplaced pieces show up in a comparison.
        p[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return p;
}

void WritePhotoMetadata(const std::string& path, const PhotoMetadata& m) {
    auto image = Exiv2::ImageFactory::open(path);
    // Loads what the file already has, so entries not set below are written back with the rest.
    image->readMetadata();
    FillExif(image->exifData(), m);
    if (!m.xmpCreator.empty()) {
        image->xmpData()["Xmp.dc.creator"] = m.xmpCreator;
    }
    // The width alone decides whether both XMP dimensions are written.
    if (m.xmpWidth != 0) {
        image->xmpData()["Xmp.tiff.ImageWidth"] = static_cast<std::uint32_t>(m.xmpWidth);
        image->xmpData()["Xmp.tiff.ImageLength"] = static_cast<std::uint32_t>(m.xmpHeight);
    }
    if (!m.iptcCopyright.empty() && image->mimeType() == "image/jpeg") {
        image->iptcData()["Iptc.Application2.Copyright"] = m.iptcCopyright;
    }
    if (!m.icc.empty()) {
        Exiv2::DataBuf icc(m.icc.data(), static_cast<long>(m.icc.size()));
        image->setIccProfile(icc);
    }
    // Up to this call the changes exist only in memory.
    image->writeMetadata();
}

PhotoMetadata ReadPhotoMetadata(const std::string& path) {
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    PhotoMetadata m;
    const std::string orientation = Text(exif, "Exif.Image.Orientation");
    // An absent tag reads as an empty string, which stoi would reject with an exception, so it is
    // mapped to 0 first.
    m.orientation = orientation.empty() ? 0 : std::stoi(orientation);
    m.dateTaken = Text(exif, "Exif.Photo.DateTimeOriginal");
    m.make = Text(exif, "Exif.Image.Make");
    m.model = Text(exif, "Exif.Image.Model");
    m.copyright = Text(exif, "Exif.Image.Copyright");
    m.gpsLatitude = Text(exif, "Exif.GPSInfo.GPSLatitude");
    const std::string w = Text(exif, "Exif.Photo.PixelXDimension");
    const std::string h = Text(exif, "Exif.Photo.PixelYDimension");
    m.pixelWidth = w.empty() ? 0 : std::stol(w);
    m.pixelHeight = h.empty() ? 0 : std::stol(h);
    // Only the presence of thumbnail data is recorded, not its content.
    m.hasThumbnail = Exiv2::ExifThumbC(exif).copy().size_ > 0;
    const auto creator = image->xmpData().findKey(Exiv2::XmpKey("Xmp.dc.creator"));
    m.xmpCreator = creator == image->xmpData().end() ? "" : creator->toString();
    const auto xmpSide = [&](const char* key) {
        const auto it = image->xmpData().findKey(Exiv2::XmpKey(key));
        return it == image->xmpData().end() ? 0L : std::stol(it->toString());
    };
    m.xmpWidth = xmpSide("Xmp.tiff.ImageWidth");
    m.xmpHeight = xmpSide("Xmp.tiff.ImageLength");
    const auto iptc = image->iptcData().findKey(Exiv2::IptcKey("Iptc.Application2.Copyright"));
    m.iptcCopyright = iptc == image->iptcData().end() ? "" : iptc->toString();
    if (image->iccProfileDefined()) {
        const Exiv2::DataBuf* icc = image->iccProfile();
        // The profile belongs to `image`, so its bytes are copied before the image goes away.
        m.icc.assign(icc->pData_, icc->pData_ + icc->size_);
    }
    return m;
}

std::vector<std::uint8_t> MakeExifBlock(const PhotoMetadata& m) {
    Exiv2::ExifData exif;
    FillExif(exif, m);
    Exiv2::Blob blob;
    // Encodes straight to memory without a file; the block is little-endian, unlike the big-endian
    // ICC profile.
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    return blob;
}

} // namespace tonvik::testing
