// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace tonvik::ui {

// The form keeps its fonts in points at 96 dots per inch; the window is laid out in
// pixels, so its fonts are given in pixels too, all in the window's one face. The
// application's font (dialogs, message boxes) becomes the form's.
void UsePixelFonts(QWidget* root);

} // namespace tonvik::ui
