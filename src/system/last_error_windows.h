// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <system_error>

#include <windows.h>

namespace tonvik {

// A Win32 error code as the rest of the program understands it: the common reasons (no such
// file, access denied, file exists, disk full, ...) as the portable std::errc values, so
// that comparisons and messages read as on POSIX systems; any other with the system's own
// description.
std::error_code Win32Error(DWORD code);

// The reason the system call just made failed, for the Windows implementations.
inline std::error_code LastError() {
    return Win32Error(GetLastError());
}

} // namespace tonvik
