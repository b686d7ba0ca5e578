// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "system/file_handle.h"

namespace tonvik {

class MappingGuard;

// A picture file's bytes for a decoder, without reading it whole first: a regular file is
// mapped read-only, so only the pages a decoder touches are read (a header that fails its
// checks costs a page, whatever the file's size); one that cannot be mapped is read up to
// the limit. A pipe, device or socket is refused without waiting for a writer. A file larger than
// any picture within the limits can need is refused by its size before any byte is read
// (EFileTooLarge); one that cannot be opened or read raises EFileError. A mapped file that another
// program shrinks while it is read does not end the process: the lost pages read as zeros and
// Changed() says so (see mapping_guard.h).
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Whether the file shrank or grew, or a page of it could not be read, since it was
    // opened: what was read from it then is not the file's content.
    bool Changed() const;

private:
    friend const std::uint8_t* FileBytes(const std::uint8_t* from, std::size_t n,
                                         std::vector<std::uint8_t>& buffer);
    void ReadStream(FileHandle& file, const std::string& path);
    void ReadInto(std::size_t offset, std::size_t n, std::uint8_t* to) const;

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
    FileHandle file_; // kept open while mapped, to see whether the file changed size
    std::unique_ptr<MappingGuard> guard_;
    std::vector<std::uint8_t> copy_; // what was read when the file could not be mapped
    mutable std::atomic<bool> readFailed_{false};
};

// The `n` bytes at `from`, for a decoder that goes through a long run of them once. Where
// they lie in a file a MappedFile mapped, they are read from the file into `buffer` instead,
// so that the mapping's pages are neither faulted in nor held in memory beside the picture
// being filled; the result then points into `buffer`. Elsewhere it is `from` itself. Bytes
// that cannot be read (the file was cut short meanwhile) come as zeros, and the file counts
// as changed.
const std::uint8_t* FileBytes(const std::uint8_t* from, std::size_t n,
                              std::vector<std::uint8_t>& buffer);

// EFileError "Cannot open file "<path>": it is not a regular file".
[[noreturn]] void ThrowNotRegularFile(const std::string& path);

// Runs `decode` over the bytes of the file at `path`. When the file changed while it was
// read, raises EFileError "The file ... changed while it was read" instead of what the
// decoder made of it or raised.
void DecodeMappedFile(const std::string& path,
                      const std::function<void(const std::uint8_t*, std::size_t)>& decode);

} // namespace tonvik
