// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/wide_path_windows.h"

#include <windows.h>

#include "system/last_error_windows.h"

namespace tonvik {

namespace {

// Below this the usual form always works; folders are limited to MAX_PATH less room for a
// file name of 8.3 characters.
constexpr std::size_t kShortPath = MAX_PATH - 12;

// A long path in the "\\?\" form, which the wide calls take beyond MAX_PATH on every
// Windows, whatever the system's setting for long paths. That form is taken as it is,
// so the path is made absolute first, with "/", "." and ".." resolved as usual.
std::wstring LongForm(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\", 0) == 0) {
        return path;
    }
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(n, L'\0');
    const DWORD got = n == 0 ? 0 : GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    if (got == 0 || got >= n) {
        return path; // the call then says what is wrong with it
    }
    full.resize(got);
    if (full.rfind(L"\\\\.\\", 0) == 0) {
        return full; // a device
    }
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

} // namespace

std::wstring WidePath(const std::string& path, std::error_code& error) {
    if (path.empty()) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return {};
    }
    const int size = static_cast<int>(path.size());
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    if (n == 0 || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(),
                                      n) != n) {
        error = LastError();
        return {};
    }
    if (wide.find(L'\0') != std::wstring::npos) {
        error = std::make_error_code(std::errc::invalid_argument); // would name another file
        return {};
    }
    return wide.size() < kShortPath ? wide : LongForm(wide);
}

std::wstring WidePath(const std::string& folder, const std::string& name, std::error_code& error) {
    const bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    return WidePath(separated ? folder + name : folder + "\\" + name, error);
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), n, nullptr, nullptr);
    return narrow;
}

} // namespace tonvik
