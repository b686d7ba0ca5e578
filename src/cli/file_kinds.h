// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "system/file_handle.h"

namespace tonvik::cli {

// What a file that is not a regular one is, in words for a message: "a folder", "a named
// pipe", "a device", "a socket".
std::string FileKind(FileType type);

// Raises EFileError unless `path` is missing or a regular file: a folder, pipe or device is
// never opened as a picture (a pipe would wait for a writer, a device may never end). A
// path that cannot even be looked at (a name too long, a folder on the way not readable)
// is refused with the system's reason rather than reported missing.
void RefuseIfNotRegular(const std::string& path);

} // namespace tonvik::cli
