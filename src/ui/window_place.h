// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tonvik::ui {

// Where the window's frame goes so that the window stands centred in `area`, the part of
// the screen that panels leave free: each half of the client size `client` taken from
// the area's centre, as the window has always been placed. A window that would stick out
// is moved back in, and one larger than the area keeps its top left corner, title bar
// included, inside it. `frame` is what the frame adds to the client size.
QPoint CentredPosition(const QRect& area, QSize client, QSize frame);

} // namespace tonvik::ui
