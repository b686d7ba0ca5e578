// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/path_text.h"

namespace tonvik {

#ifdef _WIN32

// Converts between the program's text and file system paths: on Windows through char8_t strings,
// whose type makes std::filesystem::path treat the bytes as UTF-8, elsewhere by passing the native
// bytes through.
std::filesystem::path PathFromText(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

#else

std::filesystem::path PathFromText(const std::string& text) {
    return text;
}

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}

#endif

} // namespace tonvik
