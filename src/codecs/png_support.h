// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <png.h>

namespace tonvik {

// libpng reports errors through a callback that must not return. Ours keeps the message
// and jumps back to the point set with setjmp(png_jmpbuf(...)); those points sit in small
// functions that own no C++ objects, so the jump skips only C frames.
struct PngMessage {
    char text[256] = {};
    char warning[128] = {}; // the last one: it tells what "Invalid IHDR data" means
};

// Error and warning callbacks for png_create_*_struct with a PngMessage as error pointer.
// Nothing is printed; a warning only adds detail to the error that follows it.
void OnPngError(png_structp png, png_const_charp message);
void OnPngWarning(png_structp png, png_const_charp message);

} // namespace tonvik
