// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// JPEG and PNG files made and read back with libjpeg and libpng directly, so the codecs
// are never checked by their own counterpart alone.
namespace tonvik::testing {

// --- JPEG -----------------------------------------------------------------------------

enum class JpegColour { Grey, Rgb, Cmyk, Ycck };

struct JpegLayout {
    int width = 8;
    int height = 8;
    JpegColour colour = JpegColour::Rgb;
    bool progressive = false;
    int quality = 95;
    // Fills the samples of pixel (x, y): 1 for grey, 3 (R, G, B) or 4 (C, M, Y, K as
    // Adobe stores them, 0 = full ink).
    std::function<void(int x, int y, std::uint8_t* samples)> pixel;
    // Sequential, each component in a scan of its own instead of all in one.
    bool scanPerComponent = false;
};

std::vector<std::uint8_t> MakeJpeg(const JpegLayout& layout);

struct JpegRead {
    int width = 0;
    int height = 0;
    int components = 0;  // in the file
    int colourSpace = 0; // J_COLOR_SPACE of the file
    bool progressive = false;
    int maxSampFactor = 0;         // largest sampling factor of any component
    int lumaQuant[2] = {};         // first two entries of the first quantisation table
    std::vector<std::uint8_t> rgb; // decoded to R, G, B
};

// Reads with libjpeg; throws std::runtime_error with the library's message on failure.
JpegRead ReadJpeg(const std::vector<std::uint8_t>& file);

// --- PNG ------------------------------------------------------------------------------

struct PngRgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const PngRgb&, const PngRgb&) = default;
};

struct PngLayout {
    int width = 1;
    int height = 1;
    int colourType = 2; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<PngRgb> palette;
    std::vector<std::uint8_t> paletteAlpha;              // tRNS for a palette
    std::optional<std::uint16_t> trnsGrey;               // tRNS for grey
    std::optional<std::array<std::uint16_t, 3>> trnsRgb; // tRNS for colour (r, g, b)
    // Samples in file order, one value per sample (16-bit values for depth 16); packed
    // into the stored rows by MakePng.
    std::function<void(int x, int y, std::uint16_t* samples)> pixel;
};

std::vector<std::uint8_t> MakePng(const PngLayout& layout);

struct PngRead {
    int width = 0;
    int height = 0;
    int colourType = 0;
    int bitDepth = 0;
    bool interlaced = false;
    int compression = 0;
    std::vector<PngRgb> palette;
    std::vector<std::uint8_t> paletteAlpha;
    std::optional<std::array<std::uint16_t, 3>> trnsRgb;
    std::vector<std::vector<std::uint16_t>> samples; // per row, unpacked, file order
    int Sample(int x, int y, int channel) const;
};

// Reads with libpng, no transformations; throws std::runtime_error on failure.
PngRead ReadPng(const std::vector<std::uint8_t>& file);

// The compressed stream of a PNG file: the zlib header's level field (3 for levels 7 to
// 9) and, for a file that is not interlaced, each row's filter type.
struct PngStream {
    int zlibLevel = -1;
    std::vector<int> rowFilters;
};
PngStream ReadPngStream(const std::vector<std::uint8_t>& file);

} // namespace tonvik::testing
