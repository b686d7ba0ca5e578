// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "core/bitmap.h"

namespace tonvik::ui {

// A QImage (Format_RGB32) with the bitmap's colours, never sharing its memory. `reuse`
// lends its pixel memory when it has the right size and nobody else holds it, so showing
// one large picture after another does not allocate again. An empty bitmap gives a null
// image.
QImage ToQImage(const TBitmap& bitmap, QImage reuse = QImage());

// A QImage (Format_ARGB32) of a picture that carries the transparency of its file: the
// fourth byte of a pf32bit bitmap is the opacity; a palette bitmap's entry i has the
// opacity paletteAlpha[i] (opaque past its end). Other formats are opaque.
QImage ToQImageWithAlpha(const TBitmap& bitmap, const std::vector<std::uint8_t>& paletteAlpha);

// The same picture as ToQImageWithAlpha, made into `out` as pf32bit with its colours
// premultiplied by their opacity and the opacity in the fourth byte: the memory of a
// Format_ARGB32_Premultiplied image, which scales by plain averaging. Formats without
// transparency come out opaque. The rows are split over the worker threads.
void PremultipliedCopy(const TBitmap& bitmap, const std::vector<std::uint8_t>& paletteAlpha,
                       TBitmap& out);

} // namespace tonvik::ui
