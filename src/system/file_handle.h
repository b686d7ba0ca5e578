// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

namespace tonvik {

// What a file is, as far as reading it cares.
enum class FileType { Regular, Folder, Pipe, Device, Socket, Other };

// Which file it is, however it is reached (links, other spellings of its name).
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    // clang-tidy 14 misreads a defaulted comparison as a null constant.
    // NOLINTNEXTLINE(modernize-use-nullptr)
    friend auto operator<=>(const FileId&, const FileId&) = default;
};

struct FileInfo {
    FileType type = FileType::Other;
    std::uint64_t size = 0; // of a regular file
    FileId id;
};

// What `path` names, after links; the system's reason in `error` when it cannot be looked at.
FileInfo PathInfo(const std::string& path, std::error_code& error);

// A file open for reading; the handle closes it. Each call that fails says why in `error`
// and leaves the file open.
class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), owned_(std::exchange(other.owned_, false)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            FileHandle gone(std::move(*this));
            fd_ = std::exchange(other.fd_, -1);
            owned_ = std::exchange(other.owned_, false);
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Opens `path` to read; not open, with the reason in `error`, when it cannot be.
    // Without `waitForWriter` a named pipe opens at once instead of waiting for a writer.
    static FileHandle OpenToRead(const std::string& path, bool waitForWriter,
                                 std::error_code& error);
    // The process's standard input, left open when the handle goes.
    static FileHandle StandardInput();

    bool IsOpen() const { return fd_ >= 0; }
    FileInfo Info(std::error_code& error) const;
    // Up to `n` bytes from where the last read ended: how many came, 0 at the end or on
    // an error.
    std::size_t Read(void* to, std::size_t n, std::error_code& error);
    // Up to `n` bytes from `offset`, leaving the position as it is.
    std::size_t ReadAt(std::uint64_t offset, void* to, std::size_t n, std::error_code& error) const;
    // The first `size` bytes mapped read-only; null where the file cannot be mapped. The
    // mapping stays when the handle is closed, until UnmapFile.
    const std::uint8_t* Map(std::size_t size) const;
    static void UnmapFile(const std::uint8_t* data, std::size_t size);

private:
    FileHandle(std::intptr_t fd, bool owned) : fd_(fd), owned_(owned) {}

    // The descriptor on POSIX systems; on Windows the HANDLE, as a number (-1 for none, as
    // INVALID_HANDLE_VALUE), so that this header needs no system header.
    std::intptr_t fd_ = -1;
    bool owned_ = false;
};

} // namespace tonvik
