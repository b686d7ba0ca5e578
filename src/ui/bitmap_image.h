#pragma once

#include <QImage>

#include "platform/bitmap.h"

namespace tonvik::ui {

// A QImage (Format_RGB32) with the bitmap's colours, never sharing its memory. `reuse`
// lends its pixel memory when it has the right size and nobody else holds it, so showing
// one large picture after another does not allocate again. An empty bitmap gives a null
// image.
QImage ToQImage(const TBitmap& bitmap, QImage reuse = QImage());

} // namespace tonvik::ui
