// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/display_colour.h"

#include <QColorSpace>

#include "metadata/metadata.h"

namespace tonvik::ui {

// Gives the image its own profile and lets Qt recompute the pixels as sRGB in place; each early
// return leaves them untouched.
void ConvertToDisplayColours(QImage& image, const std::vector<std::uint8_t>& icc) {
    if (image.isNull() || !IsRgbProfile(icc)) {
        return;
    }
    const QColorSpace space = QColorSpace::fromIccProfile(
        QByteArray(reinterpret_cast<const char*>(icc.data()), static_cast<qsizetype>(icc.size())));
    const QColorSpace srgb(QColorSpace::SRgb);
    if (!space.isValid() || space == srgb) {
        return;
    }
    // Only labels the pixels; convertToColorSpace needs this source space to convert from.
    image.setColorSpace(space);
    image.convertToColorSpace(srgb);
}

} // namespace tonvik::ui
