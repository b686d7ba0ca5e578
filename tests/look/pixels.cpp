// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pixels.h"

namespace tonvik::testing {

// The area is clipped to the image first, so pixels outside are not read and do not count. rgb()
// leaves out transparency, so pixels differing only in alpha are equal.
int CountColour(const QImage& image, const QRect& area, const QColor& colour) {
    const QRect inside = area & image.rect();
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        }
    }
    return count;
}

// An area reaching beyond the image fails, even if its visible part matches.
bool AllColour(const QImage& image, const QRect& area, const QColor& colour) {
    return (area & image.rect()) == area &&
           CountColour(image, area, colour) == area.width() * area.height();
}

// Checks four one-pixel strips; the corners belong to two each, and the inside is ignored.
bool FrameIs(const QImage& image, const QRect& rect, const QColor& colour) {
    return AllColour(image, QRect(rect.left(), rect.top(), rect.width(), 1), colour) &&
           AllColour(image, QRect(rect.left(), rect.bottom(), rect.width(), 1), colour) &&
           AllColour(image, QRect(rect.left(), rect.top(), 1, rect.height()), colour) &&
           AllColour(image, QRect(rect.right(), rect.top(), 1, rect.height()), colour);
}

} // namespace tonvik::testing
