// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>

namespace tonvik::cli {

// Larger than any change log a person makes; a bigger file is refused before it is read.
constexpr std::size_t kMaxRecipeBytes = 16 * 1024 * 1024;

// The text of a recipe: standard input for "-", else a regular file or a pipe (/dev/stdin
// too) of at most kMaxRecipeBytes. A folder, device or anything else is refused with
// EFileError, unopened.
std::string ReadRecipeText(const std::string& path);

} // namespace tonvik::cli
