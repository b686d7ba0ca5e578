#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tonvik {

// Reads the whole file; EFileError when it cannot be opened or read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// Writes the bytes to a temporary file beside `path` and renames it into place, so a
// failed write leaves an existing file as it was and no temporary behind. EFileError
// on any failure.
void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace tonvik
