// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/toggle_switch.h"

#include <QPainter>

namespace tonvik::ui {

namespace {
// Draws an on/off switch on top of QAbstractButton, which supplies the clicking, the keyboard
// handling and the checked state. The setters store a caption or colour and schedule a repaint;
// paintEvent then derives everything from the current state and the widget's height. The track has
// a fixed width, and the caption takes the room to its right.
constexpr int kTrackWidth = 40;
constexpr int kCaptionGap = 6;
constexpr int kFocusMargin = 3;
} // namespace

TToggleSwitch::TToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TToggleSwitch::setCaptionOn(const QString& caption) {
    captionOn_ = caption;
    update();
}

void TToggleSwitch::setCaptionOff(const QString& caption) {
    captionOff_ = caption;
    update();
}

void TToggleSwitch::setThumbColor(const QColor& color) {
    thumbColor_ = color;
    update();
}

void TToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const int h = height();
    // Offset by half a pixel so that the one-pixel pen, centred on the outline, fills whole
    // pixels.
    const QRectF track(0.5, 0.5, kTrackWidth - 1, h - 1);
    const QColor frame = isEnabled() ? palette().color(QPalette::WindowText)
                                     : palette().color(QPalette::Disabled, QPalette::WindowText);
    p.setPen(QPen(frame, 1));
    p.setBrush(on && isEnabled() ? palette().color(QPalette::Highlight).lighter(170)
                                 : palette().color(QPalette::Base));
    p.drawRoundedRect(track, h / 2.0, h / 2.0);

    // Leaves 4 pixels around the thumb: at height 20 it is 12 wide and sits at x = 4 when off, 24
    // when on.
    const int d = h - 8;
    const int thumbX = on ? kTrackWidth - 4 - d : 4;
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? thumbColor_ : frame);
    p.drawEllipse(QRect(thumbX, 4, d, d));

    p.setPen(frame);
    const QRect text(kTrackWidth + kCaptionGap, 0, width() - kTrackWidth - kCaptionGap, h);
    QRect drawn;
    // Qt returns the caption's actual bounds in drawn, which the focus frame needs.
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, on ? captionOn_ : captionOff_, &drawn);
    if (hasFocus()) {
        // Around the caption with room to spare, so that the dots never touch a letter.
        const QRect focus = drawn.adjusted(-kFocusMargin, 0, kFocusMargin, 0) & rect();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(frame, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel beyond the given width and height, hence the
        // subtraction.
        p.drawRect(QRect(focus.left(), 0, focus.width() - 1, h - 1));
    }
}

} // namespace tonvik::ui
