// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/row_rgb.h"

namespace tonvik {

// Turns one bitmap row into red, green, blue bytes, picking the path by pixel format. The 24- and
// 32-bit rows are read straight from memory, where blue comes first, so bytes 0 and 2 swap places;
// 8-bit rows go through the palette, and an index past its end gives RGBQuad{}. Other formats go
// through GetPixel. The caller's buffer needs 3 * width bytes, as no padding is added.
void RowToRgb(const TBitmap& bmp, int y, std::uint8_t* rgb) {
    const std::uint8_t* in = bmp.ScanLine(y);
    const int w = bmp.Width();
    switch (bmp.GetPixelFormat()) {
    case PixelFormat::pf24bit:
    case PixelFormat::pf32bit: {
        const int step = bmp.GetPixelFormat() == PixelFormat::pf32bit ? 4 : 3;
        for (int x = 0; x < w; ++x, in += step, rgb += 3) {
            rgb[0] = in[2];
            rgb[1] = in[1];
            rgb[2] = in[0];
        }
        return;
    }
    case PixelFormat::pf8bit: {
        const auto& pal = bmp.Palette();
        for (int x = 0; x < w; ++x, rgb += 3) {
            const RGBQuad c = in[x] < pal.size() ? pal[in[x]] : RGBQuad{};
            rgb[0] = c.r;
            rgb[1] = c.g;
            rgb[2] = c.b;
        }
        return;
    }
    default:
        // The packed and 16-bit formats come straight from a loaded BMP only.
        for (int x = 0; x < w; ++x, rgb += 3) {
            const TColor c = bmp.GetPixel(x, y);
            rgb[0] = static_cast<std::uint8_t>(GetRValue(c));
            rgb[1] = static_cast<std::uint8_t>(GetGValue(c));
            rgb[2] = static_cast<std::uint8_t>(GetBValue(c));
        }
        return;
    }
}

} // namespace tonvik
