// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/canvas.h"

#include "look/face.h"

#include <QPainter>
#include <QRect>
#include <cmath>

namespace tonvik::look {

// Turns point sizes into pixel sizes and fonts (12 points give 16 pixels) and draws one-pixel
// frames and lines as filled rectangles, so the painter's pen plays no part.
int PointsToPixels(int points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QFont PixelFont(QFont base, int points, bool bold) {
    base.setFamilies({FaceFamily()});
    base.setStyleHint(QFont::SansSerif);
    base.setPixelSize(PointsToPixels(points));
    base.setBold(bold);
    return base;
}

void FrameRect(QPainter& canvas, const QRect& rect, const QColor& colour) {
    if (rect.isEmpty()) {
        return;
    }
    canvas.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colour);
    // QRect's bottom() and right() are the last row and column inside the rectangle, so no edge
    // falls outside it.
    canvas.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
    canvas.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), colour);
    canvas.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), colour);
}

void HorizontalLine(QPainter& canvas, int x0, int x1, int y, const QColor& colour) {
    if (x1 > x0) {
        canvas.fillRect(QRect(x0, y, x1 - x0, 1), colour);
    } else if (x1 < x0) {
        // Leftwards the start is still drawn and the end left out: from 5 to 2 fills columns 3, 4
        // and 5.
        canvas.fillRect(QRect(x1 + 1, y, x0 - x1, 1), colour);
    }
}

} // namespace tonvik::look
