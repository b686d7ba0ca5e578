#include "ui/bitmap_image.h"

#include <cstdint>
#include <cstring>
#include <new>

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
            std::memcpy(&px, in + 4 * static_cast<std::size_t>(x), 4);
            out[x] = px | 0xFF000000u;
        }
    }
}

// The palette index of pixel x in a row of 1, 4 or 8 bits per pixel.
unsigned IndexAt(const std::uint8_t* row, int x, int bits) {
    switch (bits) {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1U;
    case 4:
        return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15U;
    default:
        return row[x];
    }
}

QImage PaletteWithAlpha(const TBitmap& bitmap, const std::vector<std::uint8_t>& alpha) {
    const std::vector<RGBQuad>& palette = bitmap.Palette();
    std::vector<QRgb> colours(256, qRgba(0, 0, 0, 255));
    for (std::size_t i = 0; i < palette.size() && i < colours.size(); ++i) {
        const int a = i < alpha.size() ? alpha[i] : 255;
        colours[i] = qRgba(palette[i].r, palette[i].g, palette[i].b, a);
    }
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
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

} // namespace

QImage ToQImageWithAlpha(const TBitmap& bitmap, const std::vector<std::uint8_t>& paletteAlpha) {
    if (bitmap.Empty()) {
        return QImage();
    }
    if (HasPalette(bitmap.GetPixelFormat())) {
        return PaletteWithAlpha(bitmap, paletteAlpha);
    }
    if (bitmap.GetPixelFormat() != PixelFormat::pf32bit) {
        return ToQImage(bitmap);
    }
    // Our pixels are B, G, R, fourth byte in memory: ARGB32's own layout.
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    if (image.isNull()) {
        throw std::bad_alloc();
    }
    const std::size_t rowBytes = 4 * static_cast<std::size_t>(bitmap.Width());
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::memcpy(image.scanLine(y), bitmap.ScanLine(y), rowBytes);
    }
    return image;
}

QImage ToQImage(const TBitmap& bitmap, QImage reuse) {
    if (bitmap.Empty()) {
        return QImage();
    }
    if (bitmap.GetPixelFormat() != PixelFormat::pf32bit) {
        TBitmap copy;
        copy.Assign(bitmap);
        copy.SetPixelFormat(PixelFormat::pf32bit);
        return ToQImage(copy, std::move(reuse));
    }
    QImage image = std::move(reuse);
    const QSize size(bitmap.Width(), bitmap.Height());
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
