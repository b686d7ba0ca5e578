// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Metadata put into and read out of files with Exiv2, so the program's own metadata code
// is checked against the library photo tools use.
namespace tonvik::testing {

// A display profile of exactly `size` bytes (at least 144) that libpng and libjpeg
// accept: a valid header with the data colour space given ("RGB ", "GRAY", "CMYK") and one
// private tag filled with a byte pattern.
std::vector<std::uint8_t> MakeIccProfile(std::size_t size, const char* colourSpace = "RGB ");

// What a photo typically carries; written by WritePhotoMetadata, read by ReadPhotoMetadata.
struct PhotoMetadata {
    int orientation = 0; // 0: no orientation tag
    std::string dateTaken, make, model, copyright, gpsLatitude;
    long pixelWidth = 0, pixelHeight = 0;
    std::string xmpCreator;
    long xmpWidth = 0, xmpHeight = 0; // tiff:ImageWidth and tiff:ImageLength in XMP; 0: none
    std::string iptcCopyright;
    bool hasThumbnail = false;
    std::vector<std::uint8_t> icc;
};

// Opens the file with Exiv2 and writes the metadata into it. Orientation, dates, camera,
// GPS, copyright, pixel dimensions and a thumbnail go into EXIF, the creator into XMP,
// the copyright also into IPTC (JPEG only), the profile as ICC (JPEG, PNG).
void WritePhotoMetadata(const std::string& path, const PhotoMetadata& m);

// Reads back what Exiv2 finds in the file.
PhotoMetadata ReadPhotoMetadata(const std::string& path);

// The same as WritePhotoMetadata's EXIF as a bare TIFF block, as PNG's eXIf holds it.
std::vector<std::uint8_t> MakeExifBlock(const PhotoMetadata& m);

} // namespace tonvik::testing
