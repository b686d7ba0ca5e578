// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFlags>
#include <QString>

class QPainter;
class QRect;

namespace tonvik::look {

enum class TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = QFlags<TFontStyle>;

// Paints the items of the owner-drawn pop-up menu: plain items on their background
// colour, the highlighted one in its own colours, optionally framed and with its caption
// moved one pixel right and down; separators as a line on the plain background.
class TMenuPainter {
public:
    TMenuPainter(bool DrawFrame, bool ShiftSelected);

    void Configure(const QColor& NormalColor, const QColor& SelectedColor,
                   const QColor& NormalTextColor, const QColor& SelectedTextColor, int TextLeft,
                   int TextTop, int FontSize, TFontStyles NormalStyle, TFontStyles SelectedStyle);
    void SetFrame(const QColor& FrameColor, int FrameInset);

    // The caption is drawn in the face of the canvas's current font.
    void PaintItem(const QString& Caption, QPainter& ACanvas, const QRect& ARect,
                   bool Selected) const;
    // `Selected` is not looked at: a separator always looks the same.
    void PaintSeparator(QPainter& ACanvas, const QRect& ARect, bool Selected,
                        const QColor& LineColor, int LeftMargin, int RightMargin,
                        int TopOffset) const;

    TFontStyles NormalStyle;
    TFontStyles SelectedStyle;
    QColor NormalColor;
    QColor SelectedColor;
    QColor NormalTextColor;
    QColor SelectedTextColor;
    QColor FrameColor;
    int TextLeft = 0;
    int TextTop = 0;
    int FrameInset = 0;
    int FontSize = 0;
    bool DrawFrame;
    bool ShiftSelected;
};

} // namespace tonvik::look
