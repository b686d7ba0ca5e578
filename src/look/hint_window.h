// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QWidget>

namespace tonvik::look {

// The program's hint: a frameless, translucent window with a colour gradient, the logo at
// its top left and the text in bold blue beside it. Its size and shift come from HintLook.
class TMyHintWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 220;
    static constexpr int kHeight = 80;
    static constexpr int kAlpha = 200;
    // The hint's usual place is this far below the mouse, clear of the pointer.
    static constexpr int kBelowPointer = 20;
    // Where there is no room below, it stands this far above the mouse instead.
    static constexpr int kAbovePointer = 4;

    explicit TMyHintWindow(QWidget* parent = nullptr);

    // The rectangle of a hint before it is moved to the mouse: 220 x 80 whatever the text,
    // HintShift pixels left of the usual corner.
    QRect CalcHintRect(int MaxWidth, const QString& AHint) const;
    // Takes `AHint` as its text and shows itself at `Rect` (screen coordinates, kBelowPointer
    // below the mouse), placed by PlaceHint for the size it is going to take.
    void ActivateHint(const QRect& Rect, const QString& AHint);
    const QString& Caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintBands(QPainter& canvas) const;
    // After a paint the window takes the size HintLook asks for, keeping its place.
    void ApplyHintSize();

    QImage LogoBitmap;
    QString caption_;
};

// Where a hint wanted at `wanted` (kBelowPointer below the mouse, at the size it takes)
// goes within `area`: moved left or right to stay inside, and, where it would stick out
// at the bottom, above the mouse rather than pushed up under the pointer (the mouse would
// then be over the hint, not the control, and the hint would go at once).
QRect PlaceHint(const QRect& wanted, const QRect& area);

} // namespace tonvik::look
