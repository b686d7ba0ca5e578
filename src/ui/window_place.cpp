// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window_place.h"

#include <algorithm>

namespace tonvik::ui {

namespace {

// The start of a span of `length` centred by halving `half` in [from, from + size), kept
// inside it while it fits and at its start when it does not.
int Centred(int from, int size, int half, int length) {
    const int centred = from + size / 2 - half / 2;
    return std::max(from, std::min(centred, from + size - length));
}

} // namespace

QPoint CentredPosition(const QRect& area, QSize client, QSize frame) {
    const QSize outer = client + frame;
    return {Centred(area.x(), area.width(), client.width(), outer.width()),
            Centred(area.y(), area.height(), client.height(), outer.height())};
}

} // namespace tonvik::ui
