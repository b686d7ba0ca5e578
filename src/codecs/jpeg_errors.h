// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace tonvik {

// libjpeg reports errors through a callback that must not return. Ours keeps the message
// and jumps back to `jump`, which is set in small functions that own no C++ objects, so
// the jump skips only C frames; the caller then raises the C++ error.
struct JpegErrors {
    jpeg_error_mgr pub; // first, so the library's pointer converts back
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Sets the handlers up. When reading, the warnings that mean lost picture data (the file
// ends early, the data stops at a marker) are errors too, since the library would fill the
// rest of the picture with grey and carry on; so is a progressive scan out of order.
jpeg_error_mgr* InitJpegErrors(JpegErrors& errors, bool reading);

// Stops the library from a callback of ours with our own message.
[[noreturn]] void FailJpeg(j_common_ptr cinfo, const char* message);

} // namespace tonvik
