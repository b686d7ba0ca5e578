// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik {

// A PNG text chunk as stored: tEXt, zTXt or iTXt (language and translated key only there).
struct PngText {
    enum class Kind { Text, CompressedText, InternationalText, CompressedInternationalText };
    Kind kind = Kind::Text;
    std::string key;
    std::string text;
    std::string language;
    std::string translatedKey;
};

// PNG's pHYs: pixels per unit, the unit 1 for the metre, 0 for an aspect ratio only.
struct PngPhysical {
    std::uint32_t x = 0, y = 0;
    int unit = 0;
};

// JPEG's JFIF density: unit 0 for an aspect ratio only, 1 for dots per inch, 2 per cm.
struct JpegDensity {
    int unit = 0;
    std::uint16_t x = 1, y = 1;
};

// PNG's colour chunks without a profile: sRGB's rendering intent, gAMA and cHRM in
// the file's fixed point (value x 100000).
struct PngColour {
    std::optional<int> srgbIntent;
    std::optional<std::int32_t> gamma;
    std::optional<std::vector<std::int32_t>> chromaticities; // white x, y, red x, y, ...
};

// What a loaded file carried besides its pixels, kept as bytes so it can be written back.
// Readers fill it from the file's own blocks; the metadata functions update it for the
// picture being saved.
struct ImageMetadata {
    std::vector<std::uint8_t> exif; // a TIFF structure (II or MM), as in APP1 and eXIf
    std::string xmp;                // the XMP packet
    std::vector<std::vector<std::uint8_t>> photoshop; // JPEG APP13 blocks (IPTC inside)
    std::vector<std::uint8_t> icc;                    // the ICC profile
    std::vector<PngText> texts;                       // PNG text chunks other than the XMP packet
    std::optional<PngPhysical> physical;
    std::vector<std::string> comments;  // JPEG COM segments, as stored
    std::optional<JpegDensity> density; // JPEG's JFIF density, other than its 1:1 default
    PngColour colour;
    bool overLimit = false;  // the file held more than kMaxMetadataBytes
    std::string readWarning; // what the reader left out beyond its bounds, as a sentence

    bool Empty() const;
    std::size_t Bytes() const;
};

// Metadata comes from untrusted files: more than this in all is not kept.
constexpr std::size_t kMaxMetadataBytes = std::size_t{16} << 20;

// The outcome of reading a file's metadata: what can be used, and what could not be read
// and was dropped, as one sentence for the user (empty when nothing was dropped).
struct MetadataReport {
    int orientation = 1; // EXIF orientation 1..8 of the stored picture
    std::string warning;
};

// Parses what the reader collected, drops it all when it is too large or cannot be parsed,
// and gives the orientation the picture must be turned by to show upright.
MetadataReport CheckMetadata(ImageMetadata& metadata);

// The blocks to write for a picture of the given size: orientation 1 (the pixels are
// upright), the EXIF and XMP pixel dimensions of the new picture, no EXIF thumbnail
// (it shows the old picture). A block that cannot be updated is left out.
ImageMetadata MetadataForSave(const ImageMetadata& loaded, int width, int height);

// What a JPEG file has no room for (a block larger than one segment holds), as a sentence
// for the user; empty when everything fits.
std::string JpegMetadataLeftOut(const ImageMetadata& metadata);

// True when the ICC profile describes RGB data, the only kind our writers produce and
// our view converts.
bool IsRgbProfile(const std::vector<std::uint8_t>& icc);

} // namespace tonvik
