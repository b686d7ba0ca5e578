// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/menu_painter.h"

#include <QPainter>
#include <QRect>

#include "look/canvas.h"
#include "look/face.h"

namespace tonvik::look {

namespace {
// Paints one menu item or separator at a time from colours, offsets and font styles that were
// stored beforehand. Configure has to run before the first paint, and SetFrame as well where
// DrawFrame is on. PaintItem chooses between the plain and the highlighted look, while
// PaintSeparator takes only NormalColor from the stored values. SetStyles writes all four flags,
// off as well as on, so a second call replaces the first style instead of adding to it.
void SetStyles(QFont& font, TFontStyles styles) {
    font.setBold(styles.testFlag(TFontStyle::fsBold));
    font.setItalic(styles.testFlag(TFontStyle::fsItalic));
    font.setUnderline(styles.testFlag(TFontStyle::fsUnderline));
    font.setStrikeOut(styles.testFlag(TFontStyle::fsStrikeOut));
}
} // namespace

TMenuPainter::TMenuPainter(bool DrawFrame, bool ShiftSelected)
    : DrawFrame(DrawFrame), ShiftSelected(ShiftSelected) {}

// The parameters hide the fields of the same name, so `this->` is needed for the values to reach
// the fields.
void TMenuPainter::Configure(const QColor& NormalColor, const QColor& SelectedColor,
                             const QColor& NormalTextColor, const QColor& SelectedTextColor,
                             int TextLeft, int TextTop, int FontSize, TFontStyles NormalStyle,
                             TFontStyles SelectedStyle) {
    this->NormalColor = NormalColor;
    this->SelectedColor = SelectedColor;
    this->NormalTextColor = NormalTextColor;
    this->SelectedTextColor = SelectedTextColor;
    this->TextLeft = TextLeft;
    this->TextTop = TextTop;
    this->FontSize = FontSize;
    this->NormalStyle = NormalStyle;
    this->SelectedStyle = SelectedStyle;
}

// Read only when DrawFrame is set. An inset of 0 or less gives a single frame, a larger one adds a
// second frame inside the first.
void TMenuPainter::SetFrame(const QColor& FrameColor, int FrameInset) {
    this->FrameColor = FrameColor;
    this->FrameInset = FrameInset;
}

void TMenuPainter::PaintItem(const QString& Caption, QPainter& ACanvas, const QRect& ARect,
                             bool Selected) const {
    ACanvas.save();
    QFont font = ACanvas.font();
    font.setPixelSize(PointsToPixels(FontSize));
    SetStyles(font, NormalStyle);
    // Only the left and top edges move; the right and bottom stay at the item's, where the text is
    // cut.
    QRect textRect = ARect.adjusted(TextLeft, TextTop, 0, 0);
    QColor textColor = NormalTextColor;
    if (!Selected) {
        ACanvas.fillRect(ARect, NormalColor);
    } else {
        SetStyles(font, SelectedStyle);
        textColor = SelectedTextColor;
        // The fill comes before the frames, which it would otherwise cover.
        ACanvas.fillRect(ARect, SelectedColor);
        if (DrawFrame) {
            FrameRect(ACanvas, ARect, FrameColor);
            if (FrameInset > 0) {
                // With an inset of 2, an item covering 0 to 169 by 0 to 39 gets its inner frame at
                // 2 to 167 by 2 to 37.
                FrameRect(ACanvas, ARect.adjusted(FrameInset, FrameInset, -FrameInset, -FrameInset),
                          FrameColor);
            }
        }
        if (ShiftSelected) {
            textRect.adjust(1, 1, 0, 0);
        }
    }
    // Left and top aligned, never wrapped, cut at the item's edges; "&" marks a mnemonic.
    textRect.setTop(textRect.top() + DesignTopShift(font, kFormAscent));
    ACanvas.setFont(font);
    ACanvas.setPen(textColor);
    ACanvas.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, Caption);
    ACanvas.restore();
}

void TMenuPainter::PaintSeparator(QPainter& ACanvas, const QRect& ARect, bool,
                                  const QColor& LineColor, int LeftMargin, int RightMargin,
                                  int TopOffset) const {
    ACanvas.fillRect(ARect, NormalColor);
    // Left plus width is one more than QRect::right(), so the margin is counted from the edge just
    // past the last pixel.
    HorizontalLine(ACanvas, ARect.left() + LeftMargin, ARect.left() + ARect.width() - RightMargin,
                   ARect.top() + TopOffset, LineColor);
}

} // namespace tonvik::look
