// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/files.h"

#include <fstream>
#include <iterator>

#include "core/path_text.h"

namespace tonvik::testing {

void WriteText(const std::string& path, const std::string& bytes) {
    // The temporary stream closes the file when the statement ends; binary mode keeps line ends as
    // given.
    std::ofstream(PathFromText(path), std::ios::binary) << bytes;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(PathFromText(path), std::ios::binary);
    // A file that cannot be opened reads as empty text.
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace tonvik::testing
