// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace tonvik::testing {

// How many pixels of `area` in `image` have exactly the colour `colour`.
int CountColour(const QImage& image, const QRect& area, const QColor& colour);
// True when every pixel of `area` has exactly the colour `colour`.
bool AllColour(const QImage& image, const QRect& area, const QColor& colour);
// The pixels along the inside of `rect`, one pixel wide.
bool FrameIs(const QImage& image, const QRect& rect, const QColor& colour);

} // namespace tonvik::testing
