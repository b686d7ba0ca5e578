// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/jpeg_errors.h"

#include <cstring>

#include <jerror.h>

namespace tonvik {

namespace {

JpegErrors& ErrorsOf(j_common_ptr cinfo) {
    return *reinterpret_cast<JpegErrors*>(cinfo->err);
}

[[noreturn]] void OnError(j_common_ptr cinfo) {
    JpegErrors& errors = ErrorsOf(cinfo);
    (*cinfo->err->format_message)(cinfo, errors.message);
    std::longjmp(errors.jump, 1);
}

// The file ends early or its data stops at a marker: the rest would be grey. Or a
// progressive scan comes out of order: besides being wrong, such scans may repeat a
// costly refinement over the whole picture hundreds of times.
bool IsFatal(int code) {
    return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_BOGUS_PROGRESSION;
}

void OnReadMessage(j_common_ptr cinfo, int level) {
    if (level < 0) {
        if (IsFatal(cinfo->err->msg_code)) {
            OnError(cinfo);
        }
        ++cinfo->err->num_warnings;
    }
}

void OnWriteMessage(j_common_ptr, int) {}
void OnOutput(j_common_ptr) {}

} // namespace

jpeg_error_mgr* InitJpegErrors(JpegErrors& errors, bool reading) {
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = OnError;
    errors.pub.emit_message = reading ? OnReadMessage : OnWriteMessage;
    errors.pub.output_message = OnOutput;
    errors.message[0] = '\0';
    return &errors.pub;
}

void FailJpeg(j_common_ptr cinfo, const char* message) {
    JpegErrors& errors = ErrorsOf(cinfo);
    errors.pub.msg_code = 0;
    std::strncpy(errors.message, message, sizeof errors.message - 1);
    errors.message[sizeof errors.message - 1] = '\0';
    std::longjmp(errors.jump, 1);
}

} // namespace tonvik
