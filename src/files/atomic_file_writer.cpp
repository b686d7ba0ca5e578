// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/atomic_file_writer.h"

#include <cstring>
#include <random>

#include <algorithm>

#include "core/errors.h"
#include "system/save_signals.h"

namespace tonvik {

namespace {

// Large blocks: a 24 megapixel picture goes out in about a hundred writes.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// Bounds the retries after a name collision; Create gives up at once on other errors.
constexpr int kNameTries = 100;
constexpr const char* kForeignLink =
    "it is another user's symbolic link in a folder shared with others";

// Builds ".tvk", eight random characters and a terminator at index 12, so the name is 12
// characters long and fits the 16-byte array.
void RandomName(char (&name)[16]) {
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 rng{std::random_device{}()};
    // Both ends are inclusive: sizeof is 63 with the terminator, so the last index is 61, the
    // final '9'.
    std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
    std::memcpy(name, ".tvk", 4);
    for (int i = 4; i < 12; ++i) {
        name[i] = kChars[pick(rng)];
    }
    name[12] = '\0';
}

} // namespace

// A throw from here skips the destructor, so cleanup relies on Fail calling Discard before it
// throws.
AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path) {
    std::error_code error;
    switch (file_.OpenTarget(path, error)) {
    case SaveTarget::ForeignLink:
        Fail(kForeignLink);
    case SaveTarget::Folder:
        Fail("it is a folder");
    case SaveTarget::NotRegular:
        Fail("it is not a regular file");
    case SaveTarget::New:
    case SaveTarget::Regular:
        break;
    }
    if (error) {
        Fail(error.message());
    }
    Create();
    buffer_.reserve(kBufferSize);
}

void AtomicFileWriter::Create() {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        RandomName(tempName_);
        // The guard is set up before the file is created and told afterwards, whether or not
        // creation succeeded.
        guard_ = std::make_unique<TempFileGuard>(file_, tempName_);
        if (const char* refusal = guard_->Refusal()) {
            // Nothing has been created yet; clearing the name keeps the Discard inside Fail from
            // removing a file this writer does not own.
            tempName_[0] = '\0';
            Fail(refusal);
        }
        std::error_code error;
        file_.Create(tempName_, error);
        guard_->Created();
        if (!error) {
            return;
        }
        tempName_[0] = '\0'; // not ours: a file of that name that is there is someone else's
        // Released before the next attempt, since the assignment above would build the new guard
        // while the old one still existed.
        guard_.reset();
        if (error != std::errc::file_exists) {
            Fail(error.message());
        }
    }
    Fail(std::make_error_code(std::errc::file_exists).message());
}

AtomicFileWriter::~AtomicFileWriter() {
    Discard();
}

void AtomicFileWriter::Write(const std::uint8_t* data, std::size_t size) {
    if (!file_.IsOpen()) {
        Fail("the file is already closed");
    }
    // With 1,000,000 bytes buffered, 100,000 more would pass 1,048,576, so the old bytes go out
    // first and the new ones start an empty buffer.
    if (buffer_.size() + size > kBufferSize) {
        Flush();
    }
    // The buffer is empty by now, flushed above or never filled, so writing directly keeps the
    // bytes in order.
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
    // This also takes size 0, which keeps the division below valid.
    if (size < kDirectPiece) {
        ByteSink::WritePieces(pieces, count, size);
        return;
    }
    if (!file_.IsOpen()) {
        Fail("the file is already closed");
    }
    // Buffered bytes come before these pieces in the file, so they must be written first.
    Flush();
    // Pieces of 4096 bytes go 256 to a block unless kMaxPieces is lower; a piece over 1 MiB gives
    // 0, raised to 1 so the loop advances.
    const std::size_t perBlock =
        std::clamp<std::size_t>(kBufferSize / size, 1, DurableFile::kMaxPieces);
    for (std::size_t first = 0; first < count; first += perBlock) {
        WriteBlock(pieces + first, std::min(perBlock, count - first), size);
    }
}

void AtomicFileWriter::WriteBlock(const std::uint8_t* const* pieces, std::size_t count,
                                  std::size_t size) {
    std::error_code error;
    file_.WritePieces(pieces, count, size, error);
    if (error) {
        Fail(error.message());
    }
}

void AtomicFileWriter::Flush() {
    WriteAll(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void AtomicFileWriter::WriteAll(const std::uint8_t* data, std::size_t size) {
    WriteBlock(&data, 1, size);
}

// The order matters: the data must be complete and finished before the rename exposes it under the
// target's name, and the folder is synced last to cover the rename.
void AtomicFileWriter::Commit() {
    if (!file_.IsOpen()) {
        Fail("the file is already closed");
    }
    Flush();
    std::error_code error;
    file_.Finish(error);
    if (!error) {
        file_.RenameIntoPlace(tempName_, error);
    }
    if (error) {
        Fail(error.message());
    }
    // The temporary's name no longer exists after the rename; clearing it makes the destructor's
    // Discard skip the removal.
    tempName_[0] = '\0';
    guard_.reset();
    file_.SyncFolder();
}

// Can be called repeatedly: the name is cleared after the first removal attempt, so later calls
// return an empty note.
std::string AtomicFileWriter::Discard() noexcept {
    file_.Close();
    std::string note;
    if (tempName_[0] != '\0') {
        if (const std::error_code error = file_.Remove(tempName_)) {
            note = "; the temporary file \"" + file_.Folder() + "/" + tempName_ +
                   "\" could not be removed: " + error.message();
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
        // Discarded here rather than in the destructor, which would drop the note. If the writer
        // itself failed, Fail has already cleaned up and the note is empty.
        const std::string note = file.Discard();
        if (note.empty()) {
            // Rethrows the original exception with its type intact; only a leftover temporary
            // turns it into an EFileError.
            throw;
        }
        throw EFileError(e.what() + note);
    }
    file.Commit();
}

} // namespace tonvik
