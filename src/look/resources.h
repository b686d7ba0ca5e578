// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QImage>

namespace tonvik::look {

// The program's window icon, in all its sizes.
QIcon WindowIcon();
// The 32 x 32 logo of the hint window, as stored (24 bits per pixel, black corners).
QImage Logo();

} // namespace tonvik::look
