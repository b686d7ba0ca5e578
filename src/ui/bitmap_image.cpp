// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/bitmap_image.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "system/parallel.h"

namespace tonvik::ui {

namespace {

// The fourth byte of our pixels is not an alpha: Format_RGB32 wants it 0xFF.
void CopyOpaqueRows(const TBitmap& src, QImage& dst) {
    const int w = src.Width();
    for (int y = 0; y < src.Height(); ++y) {
        const std::uint8_t* in = src.ScanLine(y);
        auto* out = reinterpret_cast<std::uint32_t*>(dst.scanLine(y));
        for (int x = 0; x < w; ++x) {
            std::uint32_t px;
            // Copying the four bytes through memcpy puts no alignment demand on the source row.
            std::memcpy(&px, in + 4 * static_cast<std::size_t>(x), 4);
            out[x] = px | 0xFF000000u;
        }
    }
}

// The palette index of pixel x in a row of 1, 4 or 8 bits per pixel.
unsigned IndexAt(const std::uint8_t* row, int x, int bits) {
    switch (bits) {
    case 1:
        // The leftmost pixel sits in the highest bit: x = 10 reads row[1] shifted right by 7 - 2 =
        // 5.
        return (row[x / 8] >> (7 - x % 8)) & 1U;
    case 4:
        // An even x is the high half of its byte, an odd one the low half: x = 5 takes the low
        // four bits of row[2].
        return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15U;
    default:
        return row[x];
    }
}

// The colours keep their straight, unmultiplied values here, because Format_ARGB32 stores them
// that way; PremultipliedPalette is the counterpart for the premultiplied copy.
QImage PaletteWithAlpha(const TBitmap& bitmap, const std::vector<std::uint8_t>& alpha) {
    const std::vector<RGBQuad>& palette = bitmap.Palette();
    // With 256 entries every index an 8-bit pixel can hold is in range, so a pixel pointing past a
    // short palette comes out opaque black instead of reading beyond the table.
    std::vector<QRgb> colours(256, qRgba(0, 0, 0, 255));
    for (std::size_t i = 0; i < palette.size() && i < colours.size(); ++i) {
        // The opacity list may be shorter than the palette, or empty: entries without a value are
        // opaque.
        const int a = i < alpha.size() ? alpha[i] : 255;
        colours[i] = qRgba(palette[i].r, palette[i].g, palette[i].b, a);
    }
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    // QImage reports a failed allocation as a null image, so it is turned into an exception before
    // any row is written.
    if (image.isNull()) {
        throw std::bad_alloc();
    }
    const int bits = BitsPerPixel(bitmap.GetPixelFormat());
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* in = bitmap.ScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.Width(); ++x) {
            out[x] = colours[IndexAt(in, x, bits)];
        }
    }
    return image;
}

// The colours of a palette picture's entries, premultiplied, with the entries' opacity.
std::vector<QRgb> PremultipliedPalette(const TBitmap& bitmap,
                                       const std::vector<std::uint8_t>& alpha) {
    const std::vector<RGBQuad>& palette = bitmap.Palette();
    std::vector<QRgb> colours(256, qRgba(0, 0, 0, 255));
    for (std::size_t i = 0; i < palette.size() && i < colours.size(); ++i) {
        const int a = i < alpha.size() ? alpha[i] : 255;
        colours[i] = qPremultiply(qRgba(palette[i].r, palette[i].g, palette[i].b, a));
    }
    return colours;
}

// Calls `row(y, out)` for every row, rows shared out over the worker threads.
template <class Row> void EachRow(TBitmap& out, const Row& row) {
    const int height = out.Height();
    // Bands have at least 16 rows. With 100 rows and 4 threads, BandGrain gets (100 + 15) / 16 = 7
    // and raises it to 16, which makes seven bands, the last of 4 rows. Bands may run at the same
    // time, so `row` must write only to the row it is given and must not throw.
    ParallelFor(height, BandGrain(height, 16), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            row(y, reinterpret_cast<QRgb*>(out.ScanLine(y)));
        }
    });
}

} // namespace

void PremultipliedCopy(const TBitmap& bitmap, const std::vector<std::uint8_t>& paletteAlpha,
                       TBitmap& out) {
    const int width = bitmap.Width();
    const PixelFormat format = bitmap.GetPixelFormat();
    if (bitmap.Empty()) {
        // An empty source also empties `out`, so a picture left there from an earlier call does
        // not survive.
        out.Allocate(0, 0, PixelFormat::pf32bit);
        return;
    }
    if (HasPalette(format)) {
        // The multiplication is done once per palette entry, which leaves a plain table lookup for
        // each pixel. The table is only read while the bands run, so the threads can share it.
        const std::vector<QRgb> colours = PremultipliedPalette(bitmap, paletteAlpha);
        const int bits = BitsPerPixel(format);
        out.Allocate(width, bitmap.Height(), PixelFormat::pf32bit);
        EachRow(out, [&](int y, QRgb* to) {
            const std::uint8_t* in = bitmap.ScanLine(y);
            for (int x = 0; x < width; ++x) {
                to[x] = colours[IndexAt(in, x, bits)];
            }
        });
        return;
    }
    if (format != PixelFormat::pf32bit) {
        out.AssignConverted(bitmap, PixelFormat::pf32bit);
        EachRow(out, [&](int, QRgb* row) {
            for (int x = 0; x < width; ++x) {
                // These formats carry no opacity, so each pixel is made opaque. At alpha 255
                // premultiplied and straight colours are equal, and no multiplication is needed.
                row[x] |= 0xFF000000u;
            }
        });
        return;
    }
    out.Allocate(width, bitmap.Height(), PixelFormat::pf32bit);
    EachRow(out, [&](int y, QRgb* to) {
        // Our pixels are B, G, R, fourth byte in memory: a QRgb's own layout.
        const auto* in = reinterpret_cast<const QRgb*>(bitmap.ScanLine(y));
        for (int x = 0; x < width; ++x) {
            // Each colour is scaled by its opacity: a red of 200 at alpha 128 is stored as 100.
            to[x] = qPremultiply(in[x]);
        }
    });
}

QImage ToQImageWithAlpha(const TBitmap& bitmap, const std::vector<std::uint8_t>& paletteAlpha) {
    if (bitmap.Empty()) {
        return QImage();
    }
    if (HasPalette(bitmap.GetPixelFormat())) {
        return PaletteWithAlpha(bitmap, paletteAlpha);
    }
    if (bitmap.GetPixelFormat() != PixelFormat::pf32bit) {
        // Without a palette or a fourth byte there is no opacity to carry over, so the opaque
        // conversion serves.
        return ToQImage(bitmap);
    }
    // Our pixels are B, G, R, fourth byte in memory: ARGB32's own layout.
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    if (image.isNull()) {
        throw std::bad_alloc();
    }
    const std::size_t rowBytes = 4 * static_cast<std::size_t>(bitmap.Width());
    for (int y = 0; y < bitmap.Height(); ++y) {
        // Rows are copied one by one, since each side finds its own row address and the distance
        // between rows need not match.
        std::memcpy(image.scanLine(y), bitmap.ScanLine(y), rowBytes);
    }
    return image;
}

QImage ToQImage(const TBitmap& bitmap, QImage reuse) {
    if (bitmap.Empty()) {
        return QImage();
    }
    if (bitmap.GetPixelFormat() != PixelFormat::pf32bit) {
        // The source is const, so a copy is converted. The copy is 32-bit, so the nested call goes
        // straight on to the code below and does not recurse again.
        TBitmap copy;
        copy.Assign(bitmap);
        copy.SetPixelFormat(PixelFormat::pf32bit);
        return ToQImage(copy, std::move(reuse));
    }
    QImage image = std::move(reuse);
    const QSize size(bitmap.Width(), bitmap.Height());
    // The old image is reused only if its size and format fit and nobody else shares its pixels;
    // writing to shared pixels would first make Qt copy contents that are about to be overwritten.
    // A caller therefore has to move its image in, as a copy it keeps would force a new
    // allocation.
    if (image.size() != size || image.format() != QImage::Format_RGB32 || !image.isDetached()) {
        image = QImage(size, QImage::Format_RGB32);
        if (image.isNull()) {
            throw std::bad_alloc();
        }
    }
    CopyOpaqueRows(bitmap, image);
    return image;
}

} // namespace tonvik::ui
