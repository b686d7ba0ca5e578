// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/picture_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "core/bitmap_memory.h"
#include "effects/area_scale.h"
#include "ui/bitmap_image.h"
#include "ui/display_colour.h"

namespace tonvik::ui {

// Holds a private copy of a bitmap and paints it through a cached, scaled image. Assign and
// AssignTransparent replace the copy and its colour profile, then drop the cache through
// Invalidate; the next paintEvent fits the picture to the view with FitRect, scales it, converts
// its colours and keeps the result for later paints. The background warmer touches memory
// belonging to the copy, so both stop it before changing that copy. While a copy runs in pieces,
// copying_ makes paintEvent draw the earlier image, because the new pixels are incomplete.
QRect FitRect(QSize picture, QSize view, bool proportional) {
    const int cw = view.width();
    const int ch = view.height();
    // An empty picture takes the whole view, which also keeps a zero height out of the division
    // below.
    if (!proportional || picture.isEmpty()) {
        return QRect(0, 0, cw, ch);
    }
    const double aspect = static_cast<double>(picture.width()) / picture.height();
    int w = 0;
    int h = 0;
    if (picture.width() > picture.height()) {
        w = cw;
        h = static_cast<int>(cw / aspect);
        // A 400x300 picture in a 200x100 view first gets 200x150, which is too tall, so it becomes
        // 133x100. Truncation can bring a side of a very narrow picture to 0; paintEvent then
        // draws nothing.
        if (h > ch) {
            h = ch;
            w = static_cast<int>(ch * aspect);
        }
    } else {
        h = ch;
        w = static_cast<int>(ch * aspect);
        if (w > cw) {
            w = cw;
            h = static_cast<int>(cw / aspect);
        }
    }
    return QRect(0, 0, w, h);
}

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {}

void TPictureView::Assign(const TBitmap& bitmap, const std::vector<std::uint8_t>& icc,
                          const std::function<void()>& between) {
    restWarmer_.Stop();
    // Room for the 32-bit picture the first operation makes of a 24-bit one: showing that
    // then needs no fresh memory. The memory is kept from one picture to the next.
    picture_.Allocate(bitmap.Width(), bitmap.Height(), PixelFormat::pf32bit);
    // Remembered before the copy, which may shrink the picture or move it to other memory;
    // WarmRest compares the two.
    const std::span<std::uint8_t> room = PixelMemory(picture_);
    if (between) {
        CopyInPieces(bitmap, between);
    } else {
        picture_.Assign(bitmap);
    }
    WarmRest(room);
    icc_ = icc;
    transparent_ = false;
    Invalidate();
}

void TPictureView::AssignTransparent(const TBitmap& bitmap,
                                     const std::vector<std::uint8_t>& paletteAlpha,
                                     const std::vector<std::uint8_t>& icc) {
    restWarmer_.Stop();
    PremultipliedCopy(bitmap, paletteAlpha, picture_);
    icc_ = icc;
    transparent_ = true;
    Invalidate();
}

// The copy of a picture of hundreds of megabytes into memory that may be fresh takes
// long enough to be felt; between its pieces the window goes on.
void TPictureView::CopyInPieces(const TBitmap& bitmap, const std::function<void()>& between) {
    constexpr std::size_t kPieceBytes = std::size_t{8} << 20;
    picture_.Palette() = bitmap.Palette();
    picture_.Allocate(bitmap.Width(), bitmap.Height(), bitmap.GetPixelFormat());
    if (picture_.Empty()) {
        return;
    }
    // With rows of 24000 bytes a piece is 349 rows. A row longer than 8 MiB still gives one row a
    // piece, so the loop advances.
    const int rows = std::max<int>(1, static_cast<int>(kPieceBytes / picture_.Stride()));
    copying_ = true;
    for (int y = 0; y < bitmap.Height(); y += rows) {
        const int end = std::min(bitmap.Height(), y + rows);
        // One call copies several rows, so both bitmaps must store them consecutively from the top
        // with equal strides.
        std::memcpy(picture_.ScanLine(y), bitmap.ScanLine(y),
                    picture_.Stride() * static_cast<std::size_t>(end - y));
        between();
    }
    copying_ = false;
}

void TPictureView::WarmRest(std::span<std::uint8_t> room) {
    const std::span<std::uint8_t> shown = PixelMemory(picture_);
    // Only memory the picture still occupies may be touched: if the copy moved it elsewhere, the
    // old span is no longer its own. For 3,000,000 bytes shown in a room of 4,000,000, the last
    // 1,000,000 are faulted in.
    if (room.empty() || shown.data() != room.data() || shown.size() >= room.size()) {
        return;
    }
    restWarmer_.Start({[rest = room.subspan(shown.size())](const std::atomic<bool>& stop) {
        PageWarmer::FaultIn(rest, stop);
    }});
}

QImage TPictureView::Picture() const {
    if (!transparent_ || picture_.Empty()) {
        QImage image = ToQImage(picture_);
        ConvertToDisplayColours(image, icc_);
        return image;
    }
    QImage image(picture_.Width(), picture_.Height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture_.Height(); ++y) {
        std::memcpy(image.scanLine(y), picture_.ScanLine(y), 4 * std::size_t(picture_.Width()));
    }
    // Converted before blending, so that the profile applies to the picture and not to the
    // window's colour.
    ConvertToDisplayColours(image, icc_);
    QImage shown(image.size(), QImage::Format_RGB32);
    shown.fill(palette().color(QPalette::Window));
    QPainter(&shown).drawImage(0, 0, image);
    return shown;
}

void TPictureView::SetProportional(bool proportional) {
    if (proportional_ != proportional) {
        proportional_ = proportional;
        Invalidate();
    }
}

QRect TPictureView::DestRect() const {
    return FitRect(QSize(picture_.Width(), picture_.Height()), size(), proportional_);
}

void TPictureView::Invalidate() {
    // The old image stays allocated, so that the next paint can reuse its buffer when size and
    // format still match.
    scaledValid_ = false;
    update();
}

void TPictureView::paintEvent(QPaintEvent*) {
    if (copying_) {
        if (!scaled_.isNull()) {
            // Drawn at its earlier place, since DestRect would already use the new picture's size.
            QPainter(this).drawImage(scaledDest_.topLeft(), scaled_);
        }
        return;
    }
    if (picture_.Empty()) {
        return;
    }
    const QRect dest = DestRect();
    if (dest.isEmpty()) {
        return;
    }
    // Scaled to the screen's own pixels, so that at 150 or 200 % the picture is as sharp
    // as at 100 % instead of being enlarged once more by the window system.
    const qreal ratio = devicePixelRatioF();
    // Both edges are rounded and then subtracted: a width of 333 from x = 0 at ratio 1.5 gives 500
    // pixels.
    const QSize pixels(qRound((dest.x() + dest.width()) * ratio) - qRound(dest.x() * ratio),
                       qRound((dest.y() + dest.height()) * ratio) - qRound(dest.y() * ratio));
    if (!scaledValid_ || scaled_.size() != pixels || scaled_.devicePixelRatio() != ratio) {
        const QImage::Format format =
            transparent_ ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        // A buffer shared with another QImage is replaced, since bits() would first copy its old
        // pixels only for them to be overwritten.
        if (scaled_.size() != pixels || !scaled_.isDetached() || scaled_.format() != format) {
            scaled_ = QImage(pixels, format);
            if (scaled_.isNull()) {
                return; // no memory for even the view: paint nothing rather than fail
            }
        }
        scaled_.setDevicePixelRatio(ratio);
        effects::AreaScale(picture_, scaled_.bits(), scaled_.bytesPerLine(), pixels.width(),
                           pixels.height(), transparent_);
        // After scaling, so only the view's pixels are converted, not the full picture's.
        ConvertToDisplayColours(scaled_, icc_);
        scaledValid_ = true;
        ++scaleCount_;
    }
    scaledDest_ = dest;
    QPainter painter(this);
    painter.drawImage(dest.topLeft(), scaled_);
}

void TPictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    // An accepted mouse event does not travel on to the parent widget.
    event->accept();
}

} // namespace tonvik::ui
