// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#ifndef _WIN32

#include <string>

namespace tonvik::instance {

// True when `path` is a folder itself (not a link to one), owned by this user and closed
// to everyone else: only then can no other user plant a lock or a socket in it first.
bool IsPrivateFolder(const std::string& path);

// The folder for this user's lock and hand-over socket: $XDG_RUNTIME_DIR when it is
// private, else "tonvik-<uid>" in the temporary folder, made closed to others. Empty when
// neither is private (someone else made the second first, say): the program then runs on
// its own, taking no lock and listening for no later copy.
std::string PrivateRuntimeFolder();

} // namespace tonvik::instance

#endif
