// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/durable_file.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "system/last_error_posix.h"

namespace tonvik {

namespace {

constexpr int kMaxLinkHops = 40; // as the kernel allows

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// In a folder where anyone may make entries but only their owner may remove them (such
// as /tmp), a link is followed only when it belongs to the user or to the folder's owner,
// as the kernel does for its own lookups: another user may have planted it there to have
// a file of ours replaced, or one made where we never meant to.
bool MayFollow(const struct stat& link, const std::string& folder) {
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    struct stat dir {};
    if (link.st_uid == geteuid()) {
        return true;
    }
    return stat(folder.c_str(), &dir) == 0 &&
           ((dir.st_mode & kShared) != kShared || dir.st_uid == link.st_uid);
}

// Where the chain of links from `path` ends, in `target`; false when a link may not be
// followed, with the system's reason in `error` when it could not be read.
bool FollowLinks(const std::string& path, std::string& target, std::error_code& error) {
    target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return true;
        }
        if (!MayFollow(st, ParentOf(target))) {
            return false;
        }
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0) {
            error = LastError();
            return true;
        }
        link.resize(static_cast<std::size_t>(n));
        if (link.empty() || link.front() != '/') {
            link.insert(0, ParentOf(target) + "/");
        }
        target = link;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return true;
}

} // namespace

DurableFile::~DurableFile() {
    Close();
    if (folderFd_ >= 0) {
        close(folderFd_);
    }
}

SaveTarget DurableFile::OpenTarget(const std::string& path, std::error_code& error) {
    std::string target;
    if (!FollowLinks(path, target, error)) {
        return SaveTarget::ForeignLink;
    }
    if (error) {
        return SaveTarget::New;
    }
    folder_ = ParentOf(target);
    name_ = NameOf(target);
    struct stat st {};
    if (name_.empty() || (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        return SaveTarget::Folder;
    }
    if (lstat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            return SaveTarget::NotRegular;
        }
        replaces_ = true;
        oldMode_ = st.st_mode & 07777;
        oldOwner_ = st.st_uid;
        oldGroup_ = st.st_gid;
    }
    folderFd_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0 && errno == EACCES) {
        folderFd_ = open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); // not listable
    }
    if (folderFd_ < 0) {
        error = LastError();
    }
    return replaces_ ? SaveTarget::Regular : SaveTarget::New;
}

void DurableFile::Create(const char* name, std::error_code& error) {
    fd_ = openat(folderFd_, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error = LastError();
    }
}

// Goes on after a short write with what is left. The disk starts on the pieces as soon
// as they are written, while the caller encodes the rest, so that the sync in Finish
// finds little left to wait for. Elsewhere that sync does it all.
void DurableFile::WritePieces(const std::uint8_t* const* pieces, std::size_t count,
                              std::size_t size, std::error_code& error) {
    iovec parts[kMaxPieces];
    count = std::min(count, kMaxPieces);
    for (std::size_t i = 0; i < count; ++i) {
        // writev takes the pieces as writable; it only reads them.
        parts[i].iov_base = const_cast<std::uint8_t*>(pieces[i]);
        parts[i].iov_len = size;
    }
    iovec* part = parts;
    std::size_t left = count;
    std::size_t done = 0;
    for (;;) {
        while (left > 0 && done >= part->iov_len) {
            done -= part->iov_len;
            ++part;
            --left;
        }
        if (left == 0) {
            break;
        }
        part->iov_base = static_cast<std::uint8_t*>(part->iov_base) + done;
        part->iov_len -= done;
        const ssize_t n = writev(fd_, part, static_cast<int>(left));
        if (n < 0 && errno == EINTR) {
            done = 0;
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? LastError() : std::make_error_code(std::errc::no_space_on_device);
            return;
        }
        done = static_cast<std::size_t>(n);
    }
    const std::size_t total = count * size;
#ifdef __linux__
    if (total > 0) {
        sync_file_range(fd_, static_cast<off_t>(written_), static_cast<off_t>(total),
                        SYNC_FILE_RANGE_WRITE);
    }
#endif
    written_ += total;
}

// Owner first: changing it clears the set-user and set-group bits, which the mode then
// puts back where allowed. Either may be refused to a process that does not own the old
// file's owner or group; the file is then the saver's, as any new file would be.
void DurableFile::Finish(std::error_code& error) {
    if (replaces_) {
        if (fchown(fd_, oldOwner_, oldGroup_) != 0) {
            [[maybe_unused]] const int ignored = fchown(fd_, static_cast<uid_t>(-1), oldGroup_);
        }
        if (fchmod(fd_, oldMode_) != 0) {
            error = LastError();
            return;
        }
    }
    if (fsync(fd_) != 0) {
        error = LastError();
        return;
    }
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) {
        error = LastError();
    }
}

void DurableFile::RenameIntoPlace(const char* name, std::error_code& error) {
    if (renameat(folderFd_, name, folderFd_, name_.c_str()) != 0) {
        error = LastError();
    }
}

void DurableFile::SyncFolder() noexcept {
    fsync(folderFd_); // a folder opened only as a path cannot, nor need, be
}

void DurableFile::Close() noexcept {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

std::error_code DurableFile::Remove(const char* name) noexcept {
    if (folderFd_ < 0 || unlinkat(folderFd_, name, 0) == 0 || errno == ENOENT) {
        return {};
    }
    return LastError();
}

} // namespace tonvik
