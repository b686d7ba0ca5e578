// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/png_support.h"

#include <cstdio>
#include <cstring>

namespace tonvik {

namespace {
template <std::size_t N> void Keep(char (&to)[N], const char* text) {
    std::snprintf(to, N, "%s", text);
}
} // namespace

// libpng checks the header field by field with warnings, then fails with one general
// message; the last warning says which field was wrong.
void OnPngError(png_structp png, png_const_charp message) {
    auto* kept = static_cast<PngMessage*>(png_get_error_ptr(png));
    if (std::strcmp(message, "Invalid IHDR data") == 0 && kept->warning[0] != '\0') {
        std::snprintf(kept->text, sizeof kept->text, "%s: %s", message, kept->warning);
    } else {
        Keep(kept->text, message);
    }
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp png, png_const_charp message) {
    Keep(static_cast<PngMessage*>(png_get_error_ptr(png))->warning, message);
}

} // namespace tonvik
