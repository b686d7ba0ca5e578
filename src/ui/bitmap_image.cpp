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

} // namespace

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
