// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/hint_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "look/canvas.h"
#include "look/face.h"
#include "look/hint_look.h"
#include "look/resources.h"

namespace tonvik::look {

namespace {

constexpr int kBands = 256;
const QRect kLogoRect(8, 8, 32, 32);
constexpr int kTextLeft = 56;
constexpr int kTextTop = 14;
const QColor kTextColour(0, 0, 230);

// The logo with every pixel of its bottom-left colour left out.
QImage WithoutBackground(const QImage& logo) {
    QImage image = logo.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        return image;
    }
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == key) {
                row[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return image;
}

QSize HintSize() {
    return QSize(HintLook.HintWidth, HintLook.HintHeight);
}

bool HasHintSize() {
    return HintLook.HintWidth > 0 && HintLook.HintHeight > 0;
}

} // namespace

TMyHintWindow::TMyHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint),
      LogoBitmap(WithoutBackground(Logo())) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowOpacity(kAlpha / 255.0);
    setFont(PixelFont(font(), 12, true));
}

QRect TMyHintWindow::CalcHintRect(int, const QString&) const {
    // A standard hint's rectangle starts at (0, 0) before it goes to the mouse; only that
    // corner is kept, whatever the text.
    return QRect(-HintLook.HintShift, 0, kWidth, kHeight);
}

void TMyHintWindow::ActivateHint(const QRect& Rect, const QString& AHint) {
    caption_ = AHint;
    QRect placed(Rect.topLeft(), HasHintSize() ? HintSize() : Rect.size());
    const QScreen* screen = QGuiApplication::screenAt(Rect.topLeft());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        placed = PlaceHint(placed, screen->availableGeometry());
    }
    // Above the mouse the window starts at the size it takes, so that it never reaches
    // down under the pointer.
    const bool above = placed.top() < Rect.top();
    setGeometry(above ? placed : QRect(placed.topLeft(), Rect.size()));
    show();
    raise();
    update();
}

QRect PlaceHint(const QRect& wanted, const QRect& area) {
    QRect placed = wanted;
    placed.moveRight(qMin(placed.right(), area.right()));
    placed.moveLeft(qMax(placed.left(), area.left()));
    if (placed.bottom() > area.bottom()) {
        const int mouseY = wanted.top() - TMyHintWindow::kBelowPointer;
        placed.moveBottom(mouseY - TMyHintWindow::kAbovePointer);
    }
    placed.moveTop(qMax(placed.top(), area.top()));
    return placed;
}

void TMyHintWindow::PaintBands(QPainter& canvas) const {
    for (int i = 0; i < kBands; ++i) {
        const int h = (height() + kBands - 1) / kBands;
        const QColor colour(HintLook.BaseRed & 0xFF, (HintLook.FadeStart - i - 1) & 0xFF,
                            HintLook.BaseBlue & 0xFF);
        canvas.fillRect(QRect(0, i * h, width(), h), colour);
    }
}

void TMyHintWindow::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    PaintBands(canvas);
    canvas.drawImage(kLogoRect, LogoBitmap);
    // Left and top aligned, not wrapped: a text longer than the window is cut at its edge.
    QRect textRect = rect();
    textRect.setLeft(textRect.left() + kTextLeft);
    textRect.setTop(kTextTop + DesignTopShift(font(), kHintAscent));
    canvas.setPen(kTextColour);
    canvas.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption_);
    if (HasHintSize() && size() != HintSize()) {
        QTimer::singleShot(0, this, &TMyHintWindow::ApplyHintSize);
    }
}

void TMyHintWindow::ApplyHintSize() {
    if (HasHintSize() && isVisible()) {
        resize(HintSize());
    }
}

} // namespace tonvik::look
