// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tonvik {

// Reads the whole file; EFileError when it cannot be opened or read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// Saves the bytes through an AtomicFileWriter (see atomic_file_writer.h).
void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace tonvik
