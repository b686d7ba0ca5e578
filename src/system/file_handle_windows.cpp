// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/file_handle.h"

#include <algorithm>

#include <windows.h>

#include "system/last_error_windows.h"
#include "system/wide_path_windows.h"

namespace tonvik {

namespace {

// The most one ReadFile call is asked for; its count is 32 bits.
constexpr std::size_t kMaxRead = std::size_t{1} << 30;

HANDLE AsHandle(std::intptr_t fd) {
    // The handle is kept as a number so that the header needs no windows.h.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<HANDLE>(fd);
}

// Whether the open file lies on a fixed disk of this machine: its final name starts with
// a drive letter (a share's is "\\?\UNC\...") whose drive is fixed.
bool OnFixedDisk(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n >= path.size()) {
        path.resize(n + 1);
        n = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    if (n == 0 || n >= path.size()) {
        return false;
    }
    path.resize(n);
    if (path.rfind(L"\\\\?\\", 0) == 0) {
        path.erase(0, 4);
    }
    if (path.size() < 2 || path[1] != L':') {
        return false;
    }
    const wchar_t root[] = {path[0], L':', L'\\', L'\0'};
    return GetDriveTypeW(root) == DRIVE_FIXED;
}

// Opens `path` as it is named, links followed. Backup semantics let a folder be opened
// too, so that it is reported as a folder rather than refused as access denied.
HANDLE Open(const std::string& path, DWORD access, std::error_code& error) {
    const std::wstring wide = WidePath(path, error);
    if (error) {
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h =
        CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = LastError();
    }
    return h;
}

FileInfo DiskInfo(HANDLE h, std::error_code& error) {
    BY_HANDLE_FILE_INFORMATION st{};
    if (!GetFileInformationByHandle(h, &st)) {
        error = LastError();
        return {};
    }
    FileInfo info;
    info.id = {st.dwVolumeSerialNumber,
               (std::uint64_t{st.nFileIndexHigh} << 32) | st.nFileIndexLow};
    if ((st.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        info.type = FileType::Folder;
    } else {
        info.type = FileType::Regular;
        info.size = (std::uint64_t{st.nFileSizeHigh} << 32) | st.nFileSizeLow;
    }
    return info;
}

FileInfo HandleInfo(HANDLE h, std::error_code& error) {
    FileInfo info;
    switch (GetFileType(h)) {
    case FILE_TYPE_DISK:
        return DiskInfo(h, error);
    case FILE_TYPE_CHAR:
        info.type = FileType::Device;
        return info;
    case FILE_TYPE_PIPE: // sockets, too, are reported as pipes
        info.type = FileType::Pipe;
        return info;
    default:
        if (GetLastError() != NO_ERROR) {
            error = LastError();
        }
        return info;
    }
}

// "\\.\pipe\NAME" in either slash: opening a pipe, even only to look at it, connects to its
// server and takes up the instance the real reader is waiting for.
bool NamesPipe(const std::string& path) {
    if (path.size() < 9) {
        return false;
    }
    std::string head = path.substr(0, 9);
    std::replace(head.begin(), head.end(), '/', '\\');
    std::transform(head.begin(), head.end(), head.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return head == "\\\\.\\pipe\\" || head == "\\\\?\\pipe\\";
}

// How many bytes a read into `to` asked for; false with `error` set when it failed. The
// end of a file or of a pipe whose writer has gone is no error.
bool ReadSome(HANDLE h, void* to, std::size_t n, OVERLAPPED* at, DWORD& got,
              std::error_code& error) {
    got = 0;
    if (ReadFile(h, to, static_cast<DWORD>(std::min(n, kMaxRead)), &got, at)) {
        return true;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE) {
        got = 0;
        return true;
    }
    error = Win32Error(code);
    return false;
}

} // namespace

FileInfo PathInfo(const std::string& path, std::error_code& error) {
    if (NamesPipe(path)) {
        std::error_code ignored;
        const std::wstring wide = WidePath(path, ignored);
        if (!ignored && WaitNamedPipeW(wide.c_str(), NMPWAIT_NOWAIT)) {
            return {FileType::Pipe, 0, {}};
        }
        if (!ignored && GetLastError() == ERROR_SEM_TIMEOUT) {
            return {FileType::Pipe, 0, {}}; // there, but every instance is busy
        }
        error = ignored ? ignored : LastError();
        return {};
    }
    HANDLE h = Open(path, FILE_READ_ATTRIBUTES, error);
    if (h == INVALID_HANDLE_VALUE) {
        return {};
    }
    const FileInfo info = HandleInfo(h, error);
    CloseHandle(h);
    return info;
}

FileHandle::~FileHandle() {
    if (owned_ && fd_ != -1) {
        CloseHandle(AsHandle(fd_));
    }
}

// A pipe's reader never waits here: the open either finds the pipe's server or fails, so
// `waitForWriter` changes nothing.
FileHandle FileHandle::OpenToRead(const std::string& path, bool /*waitForWriter*/,
                                  std::error_code& error) {
    HANDLE h = Open(path, GENERIC_READ, error);
    if (h == INVALID_HANDLE_VALUE) {
        return {};
    }
    return {reinterpret_cast<std::intptr_t>(h), true};
}

FileHandle FileHandle::StandardInput() {
    HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) {
        return {}; // a program started without one
    }
    return {reinterpret_cast<std::intptr_t>(h), false};
}

FileInfo FileHandle::Info(std::error_code& error) const {
    return HandleInfo(AsHandle(fd_), error);
}

std::size_t FileHandle::Read(void* to, std::size_t n, std::error_code& error) {
    DWORD got = 0;
    ReadSome(AsHandle(fd_), to, n, nullptr, got, error);
    return got;
}

// The offset goes in the OVERLAPPED. On a handle opened for synchronous use, the file's
// position still moves past what was read; the program never mixes both kinds of read on
// one handle.
std::size_t FileHandle::ReadAt(std::uint64_t offset, void* to, std::size_t n,
                               std::error_code& error) const {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    ReadSome(AsHandle(fd_), to, n, &at, got, error);
    return got;
}

// The view keeps the mapping object alive once its handle is closed. While it is mapped,
// the system refuses to cut the file short, but only on this machine: a file on a share
// can be cut short by another machine, and one on a removable drive goes when the drive
// does. Reading such a page raises an in-page error no reader can go on from, so those
// files are not mapped but read.
const std::uint8_t* FileHandle::Map(std::size_t size) const {
    if (!OnFixedDisk(AsHandle(fd_))) {
        return nullptr;
    }
    HANDLE mapping = CreateFileMappingW(AsHandle(fd_), nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr) {
        return nullptr;
    }
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
    CloseHandle(mapping);
    return static_cast<const std::uint8_t*>(view);
}

void FileHandle::UnmapFile(const std::uint8_t* data, std::size_t /*size*/) {
    UnmapViewOfFile(data);
}

} // namespace tonvik
