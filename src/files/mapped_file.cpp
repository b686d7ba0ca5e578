// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/mapped_file.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "core/errors.h"
#include "core/limits.h"
#include "system/mapping_guard.h"

namespace tonvik {

namespace {

// Offers a file's bytes as one block: a guarded mapping, or a copy read into memory when mapping
// or guarding fails. Mapped objects enter a registry under a mutex; through it FileBytes turns a
// bare pointer back into its file and offset, and fetches that range with ReadInto instead of
// touching the pages. DecodeMappedFile runs a decoder over the bytes and then asks Changed,
// because lost bytes show up as zeros and not as an error.
[[noreturn]] void CannotRead(const std::string& path, const std::error_code& error) {
    throw EFileError("Cannot read file \"" + path + "\": " + error.message());
}

// The files mapped now, for FileBytes to find the one a pointer lies in.
std::mutex registryMutex;
std::vector<const MappedFile*> registry;

void Register(const MappedFile* file) {
    const std::lock_guard<std::mutex> lock(registryMutex);
    registry.push_back(file);
}

void Unregister(const MappedFile* file) {
    const std::lock_guard<std::mutex> lock(registryMutex);
    // The file must be registered, since erasing end() is undefined; the destructor therefore
    // calls this only when mapped_ is set.
    registry.erase(std::find(registry.begin(), registry.end(), file));
}

} // namespace

MappedFile::MappedFile(const std::string& path) {
    std::error_code error;
    // Not waiting: opening a named pipe would otherwise wait for a writer.
    FileHandle file = FileHandle::OpenToRead(path, false, error);
    if (!file.IsOpen()) {
        throw EFileError("Cannot open file \"" + path + "\": " + error.message());
    }
    const FileInfo info = file.Info(error);
    if (error) {
        CannotRead(path, error);
    }
    if (info.type == FileType::Folder) {
        throw EFileError("Cannot read file \"" + path + "\": it is a folder");
    }
    if (info.type != FileType::Regular) {
        ThrowNotRegularFile(path);
    }
    const std::uint64_t size = info.size;
    if (size > MaxFileBytes()) {
        throw EFileTooLarge(path, size);
    }
    // An empty file keeps data() null and size() 0, and nothing is registered.
    if (size == 0) {
        return;
    }
    const std::uint8_t* p = file.Map(size);
    if (p == nullptr) {
        ReadStream(file, path);
        return;
    }
    auto guard = std::make_unique<MappingGuard>(p, size);
    // mapped_ is still false here, so the destructor would not unmap: the mapping is given back by
    // hand before the bytes are read as a stream.
    if (!guard->Guarded()) {
        FileHandle::UnmapFile(p, size);
        ReadStream(file, path);
        return;
    }
    data_ = p;
    size_ = static_cast<std::size_t>(size);
    mapped_ = true;
    guard_ = std::move(guard);
    file_ = std::move(file);
    // Comes last, because FileBytes on another thread may use data_, size_ and file_ as soon as
    // the object is in the registry.
    Register(this);
}

MappedFile::~MappedFile() {
    if (mapped_) {
        // Leaves the registry first, so that no later lookup finds an object whose mapping is
        // gone; the guard is dropped while its range is still mapped.
        Unregister(this);
        guard_.reset();
        FileHandle::UnmapFile(data_, size_);
    }
}

bool MappedFile::Changed() const {
    if (!mapped_) {
        return false;
    }
    std::error_code error;
    const FileInfo info = file_.Info(error);
    return readFailed_.load() || guard_->Changed() || error || info.size != size_;
}

// Reads in growing steps, so the memory follows what actually arrives, and stops one byte
// past the limit.
void MappedFile::ReadStream(FileHandle& file, const std::string& path) {
    const std::uint64_t limit = MaxFileBytes();
    std::size_t used = 0;
    for (;;) {
        // Grows when less than 64 KiB is free: the buffer starts at 1 MiB and becomes 2 MiB once
        // more than 983040 bytes are used.
        if (copy_.size() - used < (std::size_t{1} << 16)) {
            copy_.resize(std::max<std::size_t>(copy_.size() * 2, std::size_t{1} << 20));
        }
        std::error_code error;
        const std::size_t n = file.Read(copy_.data() + used, copy_.size() - used, error);
        if (error) {
            CannotRead(path, error);
        }
        if (n == 0) {
            break;
        }
        used += n;
        // The size was checked at opening, but the file may have grown since, so the limit is
        // applied again to what arrived.
        if (used > limit) {
            throw EFileTooLarge(path, used);
        }
    }
    copy_.resize(used);
    copy_.shrink_to_fit();
    // Taken only now, since resize and shrink_to_fit may move the buffer.
    data_ = copy_.data();
    size_ = used;
}

// What cannot be read is left as zeros and marks the file as changed, as a page of the
// mapping that cannot be read does.
void MappedFile::ReadInto(std::size_t offset, std::size_t n, std::uint8_t* to) const {
    while (n > 0) {
        std::error_code error;
        const std::size_t done = file_.ReadAt(offset, to, n, error);
        // A short read goes round again for the rest; one that yields nothing ends the loop, so a
        // file cut short cannot keep it spinning.
        if (done == 0) {
            std::memset(to, 0, n);
            readFailed_.store(true);
            return;
        }
        to += done;
        offset += done;
        n -= done;
    }
}

const std::uint8_t* FileBytes(const std::uint8_t* from, std::size_t n,
                              std::vector<std::uint8_t>& buffer) {
    // Compared as integers, because ordering pointers into different objects has no specified
    // result.
    const auto at = reinterpret_cast<std::uintptr_t>(from);
    const MappedFile* file = nullptr;
    std::size_t offset = 0;
    {
        const std::lock_guard<std::mutex> lock(registryMutex);
        for (const MappedFile* f : registry) {
            const auto start = reinterpret_cast<std::uintptr_t>(f->data_);
            // The order of the tests keeps both subtractions from wrapping. With 100 bytes mapped
            // and n = 30, offset 70 is accepted and 71 is not.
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
    // Only ever grows, so a caller can reuse one buffer for many runs; it may be longer than n.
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
