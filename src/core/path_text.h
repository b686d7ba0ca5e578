// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <string>

namespace tonvik {

// Paths travel through the program as text: the file system's own bytes on POSIX systems,
// UTF-8 on Windows. These turn such text into a std::filesystem::path and back without
// passing through Windows' ANSI code page, which would lose every letter it lacks.
std::filesystem::path PathFromText(const std::string& text);
std::string PathText(const std::filesystem::path& path);

} // namespace tonvik
