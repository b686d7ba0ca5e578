// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

namespace tonvik::ui {

// Converts an image whose pixels are in the colours of the ICC profile `icc` into sRGB,
// the colours the screen is taken to show, so a wide-gamut photo looks as intended. For
// display only: the working bitmap keeps its stored values. An empty, non-RGB or
// unreadable profile, or one that is sRGB already, leaves the image as it is.
void ConvertToDisplayColours(QImage& image, const std::vector<std::uint8_t>& icc);

} // namespace tonvik::ui
