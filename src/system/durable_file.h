// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

namespace tonvik {

// What a save of a path would replace, once its symbolic links are followed.
enum class SaveTarget {
    New,         // nothing yet: the file is made
    Regular,     // a regular file, replaced
    Folder,      // refused
    NotRegular,  // a device, pipe or the like: refused
    ForeignLink, // another user's link in a folder shared with others: refused
};

// The system's side of saving a file whole: a new file made beside the one it replaces,
// written, synced to the disk and renamed over it. The handle closes the file and the
// folder; it removes nothing. Each call that fails says why.
class DurableFile {
public:
    // The most pieces handed to the system in one write, far below any system's limit.
    static constexpr std::size_t kMaxPieces = 64;

    DurableFile() = default;
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    // Finds the file a save of `path` replaces: `path`, or where its chain of symbolic
    // links ends (which may not exist yet); in a folder shared with others (sticky and
    // writable by all) only a link of the user's own or of the folder's owner is followed.
    // Opens its folder when the save may go on (New or Regular); the reason in `error`
    // when the links cannot be followed or the folder cannot be opened.
    SaveTarget OpenTarget(const std::string& path, std::error_code& error);
    const std::string& Folder() const { return folder_; }
    // The folder's descriptor, on POSIX systems; -1 on Windows, where nothing is done
    // through the folder's handle.
    int FolderHandle() const { return folderFd_; }

    // Makes `name` in the folder, for writing; file_exists in `error` when it is there.
    void Create(const char* name, std::error_code& error);
    bool IsOpen() const { return fd_ >= 0; }
    // Writes `count` (at most kMaxPieces) pieces of `size` bytes each, in order, and has
    // the disk start on them while the caller goes on.
    void WritePieces(const std::uint8_t* const* pieces, std::size_t count, std::size_t size,
                     std::error_code& error);
    // Gives the file the replaced file's mode, and its owner and group where the process
    // may set them, syncs it to the disk and closes it.
    void Finish(std::error_code& error);
    // Renames the finished file `name` over the file replaced.
    void RenameIntoPlace(const char* name, std::error_code& error);
    // Syncs the folder, so that the rename itself lasts.
    void SyncFolder() noexcept;
    void Close() noexcept;
    // Removes `name` from the folder; no error when it is not there.
    std::error_code Remove(const char* name) noexcept;

private:
    std::string folder_;
    std::string name_;
    int folderFd_ = -1;
    // The file's descriptor on POSIX systems; on Windows its HANDLE, as a number (-1 for
    // none, as INVALID_HANDLE_VALUE), so that this header needs no system header.
    std::intptr_t fd_ = -1;
    std::uint64_t written_ = 0; // bytes of the file written so far
    bool replaces_ = false;     // an old file is there, whose mode and owner the new one keeps
    unsigned oldMode_ = 0;
    unsigned oldOwner_ = 0;
    unsigned oldGroup_ = 0;
};

} // namespace tonvik
