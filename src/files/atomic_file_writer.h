// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/byte_sink.h"
#include "system/durable_file.h"

namespace tonvik {

class TempFileGuard;

// A file being saved. The bytes go to a temporary beside the file (".tvk" and a random
// tag, short enough for any name the file system takes); Commit puts it in place with
// one rename, so the old file stays whole until then and a failed or abandoned save
// leaves neither a damaged file nor the temporary behind. A symbolic link at the path is
// written through: its final target is replaced and the link stays; in a folder shared
// with others (sticky and writable by all), only a link of the user's own or of the
// folder's owner is followed, and the save is refused otherwise. The replacement keeps
// the old file's permission bits, and its owner and group where the process may set them.
// Errors raise EFileError naming the path; when the temporary could not be removed, the
// message says so.
class AtomicFileWriter final : public ByteSink {
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter() override;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(const std::uint8_t* data, std::size_t size) override;
    // Large pieces go to the file straight from where they are, a block at a time.
    void WritePieces(const std::uint8_t* const* pieces, std::size_t count,
                     std::size_t size) override;

    // Writes what is buffered, syncs it to the disk, gives it the old file's mode and
    // owner, and renames it over the target.
    void Commit();

    // Removes the temporary; returns "" or a sentence saying it could not be removed.
    std::string Discard() noexcept;

private:
    void Create();
    void Flush();
    void WriteAll(const std::uint8_t* data, std::size_t size);
    void WriteBlock(const std::uint8_t* const* pieces, std::size_t count, std::size_t size);
    [[noreturn]] void Fail(const std::string& why);

    std::string path_; // as given, for messages
    DurableFile file_;
    char tempName_[16] = {};
    std::vector<std::uint8_t> buffer_;
    std::unique_ptr<TempFileGuard> guard_;
};

// Saves through an AtomicFileWriter: `encode` writes the file's bytes into the sink, then
// the file is committed. Whatever `encode` raises leaves the old file as it was.
void SaveAtomically(const std::string& path, const std::function<void(ByteSink&)>& encode);

} // namespace tonvik
