// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>

namespace tonvik::look {

// The one face of the whole window (form, list, menu, hints): Liberation Sans, built into
// the program. Its letters are about as tall as those of the design's faces (Segoe UI
// for the form, Tahoma for the hints), and it is narrow enough for every caption and
// hint to fit the room the form gives it.
QString FaceFamily();

// The design's faces stand lower in their line than this one does: their ascent as a
// share of the pixel size.
inline constexpr double kFormAscent = 2210.0 / 2048.0; // Segoe UI
inline constexpr double kHintAscent = 2049.0 / 2048.0; // Tahoma

// How far text in `font`, drawn from a given top, must move down for its baseline to
// stand where the design's face put it from that top, so that the offsets laid out for
// that face still centre the text in its item.
int DesignTopShift(const QFont& font, double designAscent);

} // namespace tonvik::look
