// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>

class QPainter;
class QRect;

namespace tonvik::look {

// The look is laid out in pixels at 96 dots per inch; a size given in points becomes
// the pixel size it has there.
int PointsToPixels(int points);

// `base` in the window's face (see face.h) at the pixel size of `points`.
QFont PixelFont(QFont base, int points, bool bold = false);

// A 1-pixel outline along the inside of `rect`, as a brush frame is drawn.
void FrameRect(QPainter& canvas, const QRect& rect, const QColor& colour);

// A horizontal 1-pixel line from x0 towards x1 on row y; the end point itself is not drawn.
void HorizontalLine(QPainter& canvas, int x0, int x1, int y, const QColor& colour);

} // namespace tonvik::look
