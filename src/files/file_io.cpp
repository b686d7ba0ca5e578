// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/file_io.h"

#include <fstream>

#include "core/errors.h"
#include "core/path_text.h"
#include "files/atomic_file_writer.h"

namespace tonvik {

// Moves whole files between memory and disk: reading takes the size from the end position the
// stream opens at, then rewinds, while writing goes through SaveAtomically as a single piece.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(PathFromText(path), std::ios::binary | std::ios::ate);
    if (!in) {
        throw EFileError("Cannot open file \"" + path + "\"");
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        throw EFileError("Cannot read file \"" + path + "\"");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    // An empty file skips the read and gives an empty vector; a file that shrank after being
    // measured fails here rather than returning partial data.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        throw EFileError("Cannot read file \"" + path + "\"");
    }
    return bytes;
}

void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    SaveAtomically(path, [&](ByteSink& file) { file.Write(bytes.data(), bytes.size()); });
}

} // namespace tonvik
