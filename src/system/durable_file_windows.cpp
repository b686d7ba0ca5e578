// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/durable_file.h"

#include <algorithm>

#include <windows.h>

#include "system/last_error_windows.h"
#include "system/wide_path_windows.h"

namespace tonvik {

namespace {

// The most one WriteFile call is given; its count is 32 bits.
constexpr std::size_t kMaxWrite = std::size_t{1} << 30;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The attributes a file keeps across a save, of those SetFileAttributesW sets. Not the
// archive bit: the new content waits for the next backup, as any file written does.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr DWORD kSettableAttributes = kKeptAttributes | FILE_ATTRIBUTE_ARCHIVE;

HANDLE AsHandle(std::intptr_t fd) {
    // The handle is kept as a number so that the header needs no windows.h.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<HANDLE>(fd);
}

// The folder of `path`: "C:" alone names the current folder of drive C, kept as "C:.".
std::string ParentOf(const std::string& path) {
    const std::size_t drive = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos || slash < drive) {
        return drive > 0 ? path.substr(0, drive) + "." : ".";
    }
    return path.substr(0, slash == drive ? slash + 1 : slash); // a root keeps its separator
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) {
        return path.substr(slash + 1);
    }
    return path.size() >= 2 && path[1] == ':' ? path.substr(2) : path;
}

// What an open handle is, as a save sees it.
SaveTarget KindOf(HANDLE h) {
    if (GetFileType(h) != FILE_TYPE_DISK) {
        return SaveTarget::NotRegular; // "CON", "NUL", a pipe
    }
    BY_HANDLE_FILE_INFORMATION st{};
    if (GetFileInformationByHandle(h, &st) &&
        (st.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return SaveTarget::Folder;
    }
    return SaveTarget::Regular;
}

// The file an open handle reaches, after every link and junction, in the usual spelling
// when it fits the usual length ("C:\..." or "\\server\share\..."), else in the long form.
std::string FinalPath(HANDLE h, std::error_code& error) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(h, path.data(), static_cast<DWORD>(path.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) {
            error = LastError();
            return {};
        }
        const bool fits = n < path.size();
        path.resize(fits ? n : n + 1);
        if (fits) {
            break;
        }
    }
    if (path.size() < MAX_PATH) {
        if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
            path.erase(2, 6);
        } else if (path.rfind(L"\\\\?\\", 0) == 0 && path.size() > 5 && path[5] == L':') {
            path.erase(0, 4);
        }
    }
    return Utf8(path);
}

// Reasons ReplaceFileW gives where a plain rename may still do: a file system that cannot
// replace so, or a replacement it could not finish, the old file's name free or untouched.
bool MayMoveInstead(DWORD code) {
    return code == ERROR_UNABLE_TO_MOVE_REPLACEMENT || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 ||
           code == ERROR_UNABLE_TO_REMOVE_REPLACED || code == ERROR_INVALID_FUNCTION ||
           code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_PARAMETER;
}

// Replaces `target` by `temp`. ReplaceFileW gives the new file the old one's security and
// creation time, and is meant to give it the attributes too, which not every file system
// (nor the plain rename it may fall back to) does: they are set here as well. A read-only
// file is replaced as a POSIX rename replaces one without write permission: the attribute
// is lifted for the replacement and the new file gets it back (on failure, the old one).
void Replace(const std::wstring& temp, const std::wstring& target, std::error_code& error) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool known = attributes != INVALID_FILE_ATTRIBUTES;
    const bool readOnly = known && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly) {
        SetFileAttributesW(target.c_str(),
                           attributes & kSettableAttributes & ~FILE_ATTRIBUTE_READONLY);
    }
    DWORD code = ERROR_SUCCESS;
    if (!ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                      REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                      nullptr)) {
        code = GetLastError();
        if (MayMoveInstead(code)) {
            code = MoveFileExW(temp.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                       ? ERROR_SUCCESS
                       : GetLastError();
        }
    }
    if (known && code == ERROR_SUCCESS) {
        SetFileAttributesW(target.c_str(), (attributes & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE);
    } else if (readOnly) {
        SetFileAttributesW(target.c_str(), attributes & kSettableAttributes);
    }
    if (code != ERROR_SUCCESS) {
        error = Win32Error(code);
    }
}

} // namespace

DurableFile::~DurableFile() {
    Close();
}

// Opening the path follows every link and junction on the way, as reading it would.
SaveTarget DurableFile::OpenTarget(const std::string& path, std::error_code& error) {
    const std::wstring wide = WidePath(path, error);
    if (error) {
        return SaveTarget::New;
    }
    std::string target = path;
    HANDLE h = CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        const SaveTarget kind = KindOf(h);
        const DWORD attributes = GetFileAttributesW(wide.c_str()); // of the link itself
        if (kind == SaveTarget::Regular && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            target = FinalPath(h, error);
        }
        CloseHandle(h);
        if (kind != SaveTarget::Regular || error) {
            return kind;
        }
        replaces_ = true;
    } else if (const DWORD code = GetLastError();
               code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) {
        error = Win32Error(code);
        return SaveTarget::New;
    }
    folder_ = ParentOf(target);
    name_ = NameOf(target);
    if (name_.empty()) {
        return SaveTarget::Folder;
    }
    const std::wstring folder = WidePath(folder_, error);
    const DWORD attributes = error ? 0 : GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = LastError();
    } else if (!error && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    return replaces_ ? SaveTarget::Regular : SaveTarget::New;
}

// Shared for deletion, so that the guard can remove the file while it is still open.
void DurableFile::Create(const char* name, std::error_code& error) {
    const std::wstring path = WidePath(folder_, name, error);
    if (error) {
        return;
    }
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = LastError();
        return;
    }
    fd_ = reinterpret_cast<std::intptr_t>(h);
}

void DurableFile::WritePieces(const std::uint8_t* const* pieces, std::size_t count,
                              std::size_t size, std::error_code& error) {
    count = std::min(count, kMaxPieces);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* from = pieces[i];
        std::size_t left = size;
        while (left > 0) {
            DWORD n = 0;
            if (!WriteFile(AsHandle(fd_), from, static_cast<DWORD>(std::min(left, kMaxWrite)), &n,
                           nullptr)) {
                error = LastError();
                return;
            }
            if (n == 0) {
                error = std::make_error_code(std::errc::no_space_on_device);
                return;
            }
            from += n;
            left -= n;
            written_ += n;
        }
    }
}

// The old file's attributes and security come with ReplaceFileW in RenameIntoPlace.
void DurableFile::Finish(std::error_code& error) {
    HANDLE h = AsHandle(fd_);
    fd_ = -1;
    if (!FlushFileBuffers(h)) {
        error = LastError();
    }
    if (!CloseHandle(h) && !error) {
        error = LastError();
    }
}

void DurableFile::RenameIntoPlace(const char* name, std::error_code& error) {
    const std::wstring temp = WidePath(folder_, name, error);
    const std::wstring target = error ? std::wstring() : WidePath(folder_, name_, error);
    if (error) {
        return;
    }
    if (replaces_) {
        Replace(temp, target, error);
    } else if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        error = LastError();
    }
}

// Nothing to do: Windows has no handle of a folder to sync; the rename is written through
// (MOVEFILE_WRITE_THROUGH) and NTFS logs the change of the folder itself.
void DurableFile::SyncFolder() noexcept {}

void DurableFile::Close() noexcept {
    if (fd_ != -1) {
        CloseHandle(AsHandle(fd_));
        fd_ = -1;
    }
}

std::error_code DurableFile::Remove(const char* name) noexcept {
    if (folder_.empty()) {
        return {};
    }
    try {
        std::error_code error;
        const std::wstring path = WidePath(folder_, name, error);
        if (error || DeleteFileW(path.c_str())) {
            return error;
        }
        error = LastError();
        return error == std::errc::no_such_file_or_directory ? std::error_code() : error;
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

} // namespace tonvik
