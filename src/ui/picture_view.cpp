#include "ui/picture_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/bitmap_image.h"

namespace tonvik::ui {

QRect FitRect(QSize picture, QSize view, bool proportional) {
    const int cw = view.width();
    const int ch = view.height();
    if (!proportional || picture.isEmpty()) {
        return QRect(0, 0, cw, ch);
    }
    const double aspect = static_cast<double>(picture.width()) / picture.height();
    int w = 0;
    int h = 0;
    if (picture.width() > picture.height()) {
        w = cw;
        h = static_cast<int>(cw / aspect);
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

void TPictureView::Assign(const TBitmap& bitmap) {
    // Hand our old pixels over for reuse when nothing else holds them.
    QImage old = std::move(picture_);
    scaled_ = QImage();
    picture_ = ToQImage(bitmap, std::move(old));
    Invalidate();
}

void TPictureView::SetProportional(bool proportional) {
    if (proportional_ != proportional) {
        proportional_ = proportional;
        Invalidate();
    }
}

QRect TPictureView::DestRect() const {
    return FitRect(picture_.size(), size(), proportional_);
}

void TPictureView::Invalidate() {
    scaledValid_ = false;
    update();
}

void TPictureView::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) {
        return;
    }
    const QRect dest = DestRect();
    if (dest.isEmpty()) {
        return;
    }
    if (!scaledValid_ || scaled_.size() != dest.size()) {
        scaled_ =
            picture_.size() == dest.size()
                ? picture_
                : picture_.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaledValid_ = true;
        ++scaleCount_;
    }
    QPainter painter(this);
    painter.drawImage(dest.topLeft(), scaled_);
}

void TPictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace tonvik::ui
