/*
 * Reads whole files into memory and replaces files by way of a temporary one. Paths are taken as
 * UTF-8, and failed file operations surface as EFileError with the path in the message. When
 * writing, each step runs the risk of failing, so the first error is remembered and the rename
 * happens only if writing, flushing and closing all succeeded.
 */
#include "platform/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/errors.h"

namespace tonvik {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(fs::u8path(path), std::ios::binary | std::ios::ate);
    if (!in) {
        throw EFileError("Cannot open file \"" + path + "\"");
    }
    // The stream was opened at its end, so the position is the file's size.
    const std::streamoff size = in.tellg();
    if (size < 0) {
        throw EFileError("Cannot read file \"" + path + "\"");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        throw EFileError("Cannot read file \"" + path + "\"");
    }
    return bytes;
}

namespace {

// The name keeps the target's folder, so that the rename stays within one file system.
std::string TempNameBeside(const fs::path& target) {
    std::random_device rd;
    const unsigned long tag = (static_cast<unsigned long>(rd()) << 16) ^ rd();
    return target.string() + ".tonvik-" + std::to_string(tag) + ".tmp";
}

[[noreturn]] void SaveFailed(const std::string& path, const std::string& why) {
    throw EFileError("Cannot save file \"" + path + "\": " + why);
}

} // namespace

void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const fs::path target = fs::u8path(path);
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        SaveFailed(path, "it is a folder");
    }
    const fs::path temp = fs::u8path(TempNameBeside(target));
    // The "x" makes fopen fail if the name already exists, so another file is never overwritten.
    std::FILE* f = std::fopen(temp.string().c_str(), "wbx");
    if (f == nullptr) {
        SaveFailed(path, std::strerror(errno));
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = ok ? 0 : errno;
    // Buffered bytes may fail only here or in fclose, for example on a full disk.
    if (std::fflush(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // fclose stands first in the condition so that the file is closed even after an earlier
    // failure.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok) {
        fs::rename(temp, target, ec);
        if (ec) {
            ok = false;
            err = ec.value();
        }
    }
    if (!ok) {
        // This reuses `ec`, which is why the rename's error was copied to `err` before.
        fs::remove(temp, ec);
        SaveFailed(path, std::strerror(err != 0 ? err : EIO));
    }
}

} // namespace tonvik
