#include "files/mapped_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/limits.h"
#include "system/mapping_guard.h"

namespace tonvik {

namespace {

[[noreturn]] void CannotRead(const std::string& path, int err) {
    throw EFileError("Cannot read file \"" + path + "\": " + std::strerror(err));
}

// Closes a descriptor unless it is handed on.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The files mapped now, for FileBytes to find the one a pointer lies in.
std::mutex registryMutex;
std::vector<const MappedFile*> registry;

void Register(const MappedFile* file) {
    const std::lock_guard<std::mutex> lock(registryMutex);
    registry.push_back(file);
}

void Unregister(const MappedFile* file) {
    const std::lock_guard<std::mutex> lock(registryMutex);
    registry.erase(std::find(registry.begin(), registry.end(), file));
}

} // namespace

MappedFile::MappedFile(const std::string& path) {
    // Not blocking: opening a named pipe would otherwise wait for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        throw EFileError("Cannot open file \"" + path + "\": " + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        CannotRead(path, errno);
    }
    if (S_ISDIR(st.st_mode)) {
        throw EFileError("Cannot read file \"" + path + "\": it is a folder");
    }
    if (!S_ISREG(st.st_mode)) {
        ThrowNotRegularFile(path);
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > MaxFileBytes()) {
        throw EFileTooLarge(path, size);
    }
    if (size == 0) {
        return;
    }
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (p == MAP_FAILED) {
        ReadStream(fd.get(), path);
        return;
    }
    auto guard = std::make_unique<MappingGuard>(p, size);
    if (!guard->Guarded()) {
        ::munmap(p, size);
        ReadStream(fd.get(), path);
        return;
    }
    mapping_ = p;
    data_ = static_cast<const std::uint8_t*>(p);
    size_ = static_cast<std::size_t>(size);
    guard_ = std::move(guard);
    fd_ = fd.release();
    Register(this);
}

MappedFile::~MappedFile() {
    if (mapping_ != nullptr) {
        Unregister(this);
        guard_.reset();
        ::munmap(mapping_, size_);
        ::close(fd_);
    }
}

bool MappedFile::Changed() const {
    if (mapping_ == nullptr) {
        return false;
    }
    struct stat st {};
    return readFailed_.load() || guard_->Changed() || ::fstat(fd_, &st) != 0 ||
           static_cast<std::uint64_t>(st.st_size) != size_;
}

// Reads in growing steps, so the memory follows what actually arrives, and stops one byte
// past the limit.
void MappedFile::ReadStream(int fd, const std::string& path) {
    const std::uint64_t limit = MaxFileBytes();
    std::size_t used = 0;
    for (;;) {
        if (copy_.size() - used < (std::size_t{1} << 16)) {
            copy_.resize(std::max<std::size_t>(copy_.size() * 2, std::size_t{1} << 20));
        }
        const ssize_t n = ::read(fd, copy_.data() + used, copy_.size() - used);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            CannotRead(path, errno);
        }
        if (n == 0) {
            break;
        }
        used += static_cast<std::size_t>(n);
        if (used > limit) {
            throw EFileTooLarge(path, used);
        }
    }
    copy_.resize(used);
    copy_.shrink_to_fit();
    data_ = copy_.data();
    size_ = used;
}

// What cannot be read is left as zeros and marks the file as changed, as a page of the
// mapping that cannot be read does.
void MappedFile::ReadInto(std::size_t offset, std::size_t n, std::uint8_t* to) const {
    while (n > 0) {
        const ssize_t got = ::pread(fd_, to, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            std::memset(to, 0, n);
            readFailed_.store(true);
            return;
        }
        const auto done = static_cast<std::size_t>(got);
        to += done;
        offset += done;
        n -= done;
    }
}

const std::uint8_t* FileBytes(const std::uint8_t* from, std::size_t n,
                              std::vector<std::uint8_t>& buffer) {
    const auto at = reinterpret_cast<std::uintptr_t>(from);
    const MappedFile* file = nullptr;
    std::size_t offset = 0;
    {
        const std::lock_guard<std::mutex> lock(registryMutex);
        for (const MappedFile* f : registry) {
            const auto start = reinterpret_cast<std::uintptr_t>(f->data_);
            if (at >= start && n <= f->size_ && at - start <= f->size_ - n) {
                file = f;
                offset = at - start;
                break;
            }
        }
    }
    if (file == nullptr) {
        return from;
    }
    if (buffer.size() < n) {
        buffer.resize(n);
    }
    file->ReadInto(offset, n, buffer.data());
    return buffer.data();
}

void ThrowNotRegularFile(const std::string& path) {
    throw EFileError("Cannot open file \"" + path + "\": it is not a regular file");
}

void DecodeMappedFile(const std::string& path,
                      const std::function<void(const std::uint8_t*, std::size_t)>& decode) {
    const MappedFile file(path);
    try {
        decode(file.data(), file.size());
    } catch (...) {
        if (!file.Changed()) {
            throw;
        }
    }
    if (file.Changed()) {
        throw EFileError("The file \"" + path + "\" changed while it was read");
    }
}

} // namespace tonvik
