// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/file_handle.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/last_error_posix.h"

namespace tonvik {

namespace {

// Opens, inspects, reads and maps files through POSIX descriptors. Queries by path and by open
// handle share one conversion of the stat result, so a file has the same id either way. Failures
// go into the caller's error code, which success leaves untouched; mapping alone reports failure
// just by a null pointer.
FileInfo InfoFrom(const struct stat& st) {
    FileInfo info;
    info.id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    if (S_ISREG(st.st_mode)) {
        info.type = FileType::Regular;
        // Other types keep FileInfo's default size, since st_size is a byte count of content only
        // for regular files here.
        info.size = static_cast<std::uint64_t>(st.st_size);
    } else if (S_ISDIR(st.st_mode)) {
        info.type = FileType::Folder;
    } else if (S_ISFIFO(st.st_mode)) {
        info.type = FileType::Pipe;
    } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        info.type = FileType::Device;
    } else if (S_ISSOCK(st.st_mode)) {
        info.type = FileType::Socket;
    }
    return info;
}

} // namespace

FileInfo PathInfo(const std::string& path, std::error_code& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = LastError();
        return {};
    }
    return InfoFrom(st);
}

FileHandle::~FileHandle() {
    if (owned_ && fd_ >= 0) {
        ::close(fd_);
    }
}

FileHandle FileHandle::OpenToRead(const std::string& path, bool waitForWriter,
                                  std::error_code& error) {
    // Opening a FIFO to read blocks until a writer opens it, unless O_NONBLOCK is set. The flag
    // stays on the descriptor, so later reads do not wait either.
    const int flags = O_RDONLY | O_CLOEXEC | (waitForWriter ? 0 : O_NONBLOCK);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        error = LastError();
        return {};
    }
    return {fd, true};
}

FileHandle FileHandle::StandardInput() {
    // Not owned, so the destructor leaves standard input open.
    return {STDIN_FILENO, false};
}

FileInfo FileHandle::Info(std::error_code& error) const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        error = LastError();
        return {};
    }
    return InfoFrom(st);
}

std::size_t FileHandle::Read(void* to, std::size_t n, std::error_code& error) {
    for (;;) {
        const ssize_t got = ::read(fd_, to, n);
        if (got >= 0) {
            // May be less than `n`. Zero with `error` untouched means the end of the file.
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            error = LastError();
            return 0;
        }
    }
}

std::size_t FileHandle::ReadAt(std::uint64_t offset, void* to, std::size_t n,
                               std::error_code& error) const {
    for (;;) {
        // pread leaves the descriptor's position alone, so this does not disturb Read.
        const ssize_t got = ::pread(fd_, to, n, static_cast<off_t>(offset));
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            error = LastError();
            return 0;
        }
    }
}

const std::uint8_t* FileHandle::Map(std::size_t size) const {
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd_, 0);
    // mmap signals failure with MAP_FAILED, not null. A size of 0 fails too, so an empty file
    // yields null.
    return p == MAP_FAILED ? nullptr : static_cast<const std::uint8_t*>(p);
}

void FileHandle::UnmapFile(const std::uint8_t* data, std::size_t size) {
    // munmap takes the address as writable; it only drops the mapping.
    ::munmap(const_cast<std::uint8_t*>(data), size);
}

} // namespace tonvik
