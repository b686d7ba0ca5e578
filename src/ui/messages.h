// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace tonvik::ui {

// The name the program's own boxes carry in their title.
inline constexpr const char* kProgramName = "Tonvik";

// The window's Polish form of a message the core raised in English (the batch tool
// prints the English as it is). Parts such as a file name or a number are kept; a part
// the catalogue knows (a file kind, a decoder's detail) is put into Polish too. The class
// library's own texts and messages the catalogue does not know stay as they are.
QString PolishMessage(const QString& english);

} // namespace tonvik::ui
