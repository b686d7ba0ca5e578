#include "files/atomic_file_writer.h"

#include <cerrno>
#include <cstring>
#include <random>

#include <algorithm>

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include "core/errors.h"
#include "system/save_signals.h"

namespace tonvik {

namespace {

// Large blocks: a 24 megapixel picture goes out in about a hundred writes.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;
constexpr std::size_t kMaxPieces = 64; // handed to one writev, far below any system's limit
constexpr int kMaxLinkHops = 40;       // as the kernel allows
constexpr int kNameTries = 100;
constexpr const char* kForeignLink =
    "it is another user's symbolic link in a folder shared with others";

std::string Reason(int err) {
    return std::strerror(err != 0 ? err : EIO);
}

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

// The file a save replaces: `path`, or where its chain of symbolic links ends (which may
// not exist yet). Returns why it cannot be followed, "" when found.
std::string FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return "";
        }
        if (!MayFollow(st, ParentOf(target))) {
            return kForeignLink;
        }
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0) {
            return Reason(errno);
        }
        link.resize(static_cast<std::size_t>(n));
        if (link.empty() || link.front() != '/') {
            link.insert(0, ParentOf(target) + "/");
        }
        target = link;
    }
    return Reason(ELOOP);
}

void RandomName(char (&name)[16]) {
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 rng{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
    std::memcpy(name, ".tvk", 4);
    for (int i = 4; i < 12; ++i) {
        name[i] = kChars[pick(rng)];
    }
    name[12] = '\0';
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path) {
    std::string target;
    if (const std::string why = FollowLinks(path, target); !why.empty()) {
        Fail(why);
    }
    dir_ = ParentOf(target);
    base_ = NameOf(target);
    struct stat st {};
    if (base_.empty() || (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        Fail("it is a folder");
    }
    if (lstat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            Fail("it is not a regular file");
        }
        hadOldFile_ = true;
        old_ = st;
    }
    dirFd_.fd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_.fd < 0 && errno == EACCES) {
        dirFd_.fd = open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); // a folder not listable
    }
    if (dirFd_.fd < 0) {
        Fail(Reason(errno));
    }
    Create();
    buffer_.reserve(kBufferSize);
}

void AtomicFileWriter::Create() {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        RandomName(tempName_);
        guard_ = std::make_unique<TempFileGuard>(dirFd_.fd, tempName_);
        if (const char* refusal = guard_->Refusal()) {
            tempName_[0] = '\0';
            Fail(refusal);
        }
        fd_ = openat(dirFd_.fd, tempName_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int err = errno;
        guard_->Created();
        if (fd_ >= 0) {
            return;
        }
        tempName_[0] = '\0'; // not ours: a file of that name that is there is someone else's
        guard_.reset();
        if (err != EEXIST) {
            Fail(Reason(err));
        }
    }
    Fail(Reason(EEXIST));
}

AtomicFileWriter::Folder::~Folder() {
    if (fd >= 0) {
        close(fd);
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    Discard();
}

void AtomicFileWriter::Write(const std::uint8_t* data, std::size_t size) {
    if (fd_ < 0) {
        Fail("the file is already closed");
    }
    if (buffer_.size() + size > kBufferSize) {
        Flush();
    }
    if (size >= kBufferSize) {
        WriteAll(data, size);
    } else {
        buffer_.insert(buffer_.end(), data, data + size);
    }
}

void AtomicFileWriter::WritePieces(const std::uint8_t* const* pieces, std::size_t count,
                                   std::size_t size) {
    // Small pieces cost less copied together than written one by one.
    constexpr std::size_t kDirectPiece = std::size_t{4} << 10;
    if (size < kDirectPiece) {
        ByteSink::WritePieces(pieces, count, size);
        return;
    }
    if (fd_ < 0) {
        Fail("the file is already closed");
    }
    Flush();
    const std::size_t perBlock = std::clamp<std::size_t>(kBufferSize / size, 1, kMaxPieces);
    iovec parts[kMaxPieces];
    for (std::size_t first = 0; first < count; first += perBlock) {
        const std::size_t n = std::min(perBlock, count - first);
        for (std::size_t i = 0; i < n; ++i) {
            // writev takes the pieces as writable; it only reads them.
            parts[i].iov_base = const_cast<std::uint8_t*>(pieces[first + i]);
            parts[i].iov_len = size;
        }
        WriteAllParts(parts, n);
    }
}

// Goes on after a short write with what is left; pieces of no bytes are passed over.
void AtomicFileWriter::WriteAllParts(iovec* parts, std::size_t count) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        total += parts[i].iov_len;
    }
    std::size_t done = 0;
    for (;;) {
        while (count > 0 && done >= parts->iov_len) {
            done -= parts->iov_len;
            ++parts;
            --count;
        }
        if (count == 0) {
            break;
        }
        parts->iov_base = static_cast<std::uint8_t*>(parts->iov_base) + done;
        parts->iov_len -= done;
        const ssize_t n = writev(fd_, parts, static_cast<int>(std::min(count, kMaxPieces)));
        if (n < 0 && errno == EINTR) {
            done = 0;
            continue;
        }
        if (n <= 0) {
            Fail(Reason(n < 0 ? errno : ENOSPC));
        }
        done = static_cast<std::size_t>(n);
    }
    StartWriteback(total);
}

void AtomicFileWriter::Flush() {
    WriteAll(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void AtomicFileWriter::WriteAll(const std::uint8_t* data, std::size_t size) {
    // writev takes the bytes as writable; it only reads them.
    iovec part{const_cast<std::uint8_t*>(data), size};
    WriteAllParts(&part, 1);
}

// The disk starts on each block as soon as it is written, while the rest is encoded, so
// that the sync in Commit finds little left to wait for. Elsewhere that sync does it all.
void AtomicFileWriter::StartWriteback(std::size_t size) {
#ifdef __linux__
    if (size > 0) {
        sync_file_range(fd_, static_cast<off_t>(written_), static_cast<off_t>(size),
                        SYNC_FILE_RANGE_WRITE);
    }
#endif
    written_ += size;
}

// Owner first: changing it clears the set-user and set-group bits, which the mode then
// puts back where allowed. Either may be refused to a process that does not own the old
// file's owner or group; the file is then the saver's, as any new file would be.
void AtomicFileWriter::KeepOwnerAndMode() {
    if (!hadOldFile_) {
        return;
    }
    if (fchown(fd_, old_.st_uid, old_.st_gid) != 0) {
        [[maybe_unused]] const int ignored = fchown(fd_, static_cast<uid_t>(-1), old_.st_gid);
    }
    if (fchmod(fd_, old_.st_mode & 07777) != 0) {
        Fail(Reason(errno));
    }
}

void AtomicFileWriter::Commit() {
    if (fd_ < 0) {
        Fail("the file is already closed");
    }
    Flush();
    KeepOwnerAndMode();
    if (fsync(fd_) != 0) {
        Fail(Reason(errno));
    }
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) {
        Fail(Reason(errno));
    }
    if (renameat(dirFd_.fd, tempName_, dirFd_.fd, base_.c_str()) != 0) {
        Fail(Reason(errno));
    }
    tempName_[0] = '\0';
    guard_.reset();
    fsync(dirFd_.fd); // the rename itself; a folder opened only as a path cannot, nor need, be
}

std::string AtomicFileWriter::Discard() noexcept {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    std::string note;
    if (tempName_[0] != '\0' && dirFd_.fd >= 0) {
        if (unlinkat(dirFd_.fd, tempName_, 0) != 0 && errno != ENOENT) {
            note = "; the temporary file \"" + dir_ + "/" + tempName_ +
                   "\" could not be removed: " + Reason(errno);
        }
        tempName_[0] = '\0';
    }
    guard_.reset();
    return note;
}

void AtomicFileWriter::Fail(const std::string& why) {
    const std::string note = Discard();
    throw EFileError("Cannot save file \"" + path_ + "\": " + why + note);
}

void SaveAtomically(const std::string& path, const std::function<void(ByteSink&)>& encode) {
    AtomicFileWriter file(path);
    try {
        encode(file);
    } catch (const std::exception& e) {
        const std::string note = file.Discard();
        if (note.empty()) {
            throw;
        }
        throw EFileError(e.what() + note);
    }
    file.Commit();
}

} // namespace tonvik
