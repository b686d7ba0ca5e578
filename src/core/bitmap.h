// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/limits.h"
#include "core/pixel_buffer.h"

namespace tonvik {

// A colour as the window's colour values are written: 0x00BBGGRR.
using TColor = std::uint32_t;

constexpr TColor RGBColor(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(TColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(TColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(TColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// One palette entry, in the byte order of a BMP colour table.
struct RGBQuad {
    std::uint8_t b = 0, g = 0, r = 0, reserved = 0;
    friend bool operator==(const RGBQuad&, const RGBQuad&) = default;
};

// pf15bit is 5-5-5 and pf16bit 5-6-5, both little-endian words with blue in the low bits.
enum class PixelFormat { pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

int BitsPerPixel(PixelFormat pf);
bool HasPalette(PixelFormat pf);
// `count` (2 or more) evenly spaced greys from black to white: the palette of grey files
// and of a picture brought down to a palette format.
std::vector<RGBQuad> GreyPalette(unsigned count);

// Bytes in one row: rows are padded to whole 32-bit words, as in a BMP file.
std::size_t RowBytes(int width, PixelFormat pf);

// The picture being edited: size, pixel format, palette and rows top to bottom.
// It cannot be copied by accident; Assign is the one explicit copy.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    TBitmap(TBitmap&&) noexcept = default;
    TBitmap& operator=(TBitmap&&) noexcept = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    PixelFormat GetPixelFormat() const { return format_; }
    std::size_t Stride() const { return stride_; }

    // New size in the current format; the pixels are undefined afterwards unless the
    // size is unchanged. Refuses sizes below 0 or beyond the limits (EOutOfResources),
    // and says so when the memory cannot be had.
    void SetSize(int width, int height);
    // New size and format; the pixels are undefined afterwards.
    void Allocate(int width, int height, PixelFormat pf);

    // Converts the pixels to the new format. Every format converts to pf24bit and
    // pf32bit (the fourth byte becomes 0); pf32bit to pf24bit drops it.
    void SetPixelFormat(PixelFormat pf);

    // The first byte of row y. Sanitizer builds check y: the pixel memory is reused in
    // blocks larger than the picture, so a row past the end is not caught otherwise.
    std::uint8_t* ScanLine(int y) {
        CheckRow(y);
        return buffer_.data() + static_cast<std::size_t>(y) * stride_;
    }
    const std::uint8_t* ScanLine(int y) const {
        CheckRow(y);
        return buffer_.data() + static_cast<std::size_t>(y) * stride_;
    }

    std::vector<RGBQuad>& Palette() { return palette_; }
    const std::vector<RGBQuad>& Palette() const { return palette_; }

    // Copies size, format, palette and pixels; reuses the memory it has when it is large
    // enough.
    void Assign(const TBitmap& src);
    // The same, converted to `pf` on the way as SetPixelFormat converts: a conversion
    // that needs no fresh memory when this bitmap's memory is large enough.
    void AssignConverted(const TBitmap& src, PixelFormat pf);
    // Forgets the picture (0 x 0) but keeps the memory for the next use.
    void Clear();

    // Per-pixel colour access for the few places that need it; any format.
    TColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);

private:
    bool ExpandTo32(TBitmap& out) const;
    void ConvertPixels(TBitmap& out) const;
#ifdef TONVIK_CHECK_ROWS
    void CheckRow(int y) const;
#else
    void CheckRow(int /*y*/) const {}
#endif

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::pf24bit;
    std::size_t stride_ = 0;
    PixelBuffer buffer_;
    std::vector<RGBQuad> palette_;
};

} // namespace tonvik
