// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cerrno>
#include <system_error>

namespace tonvik {

// The reason the system call just made failed, for the POSIX implementations.
inline std::error_code LastError() {
    return {errno != 0 ? errno : EIO, std::system_category()};
}

} // namespace tonvik
