// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/runtime_folder.h"

#ifndef _WIN32

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace tonvik::instance {

namespace {

// Chooses this user's private folder by trying an environment-given directory first and a
// uid-named one under the temporary folder second, each accepted only after the same check. An
// unset or relative variable becomes an empty path, which that check turns down.
std::string AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

} // namespace

bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    // lstat does not follow a link at the end of the path, so a link to a folder fails S_ISDIR.
    // Mode 0750 fails too, as 0750 & 077 leaves 050.
    return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

std::string PrivateRuntimeFolder() {
    if (std::string runtime = AbsoluteFromEnvironment("XDG_RUNTIME_DIR");
        IsPrivateFolder(runtime)) {
        return runtime;
    }
    std::string temp = AbsoluteFromEnvironment("TMPDIR");
    if (temp.empty()) {
        temp = "/tmp";
    }
    const std::string folder = temp + "/tonvik-" + std::to_string(geteuid());
    mkdir(folder.c_str(), 0700); // an existing one is checked like a new one
    return IsPrivateFolder(folder) ? folder : "";
}

} // namespace tonvik::instance

#endif
