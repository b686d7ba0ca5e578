// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/file_kinds.h"

#include <utility>

#include "core/errors.h"

namespace tonvik::cli {

// Looks the type up in a small table. Whatever is not in it, a regular file included, gives the
// general words at the end, so callers rule out Regular first.
std::string FileKind(FileType type) {
    static constexpr std::pair<FileType, const char*> kWords[] = {
        {FileType::Folder, "a folder"},
        {FileType::Pipe, "a named pipe"},
        {FileType::Device, "a device"},
        {FileType::Socket, "a socket"},
    };
    for (const auto& [kind, words] : kWords) {
        if (kind == type) {
            return words;
        }
    }
    return "not a file";
}

void RefuseIfNotRegular(const std::string& path) {
    std::error_code error;
    const FileInfo info = PathInfo(path, error);
    if (error) {
        // A missing path passes without complaint: Load goes on to LoadPicture and reports it
        // there as not found. Other errors stop here with the system's reason.
        if (error != std::errc::no_such_file_or_directory) {
            throw EFileError("Cannot open file \"" + path + "\": " + error.message());
        }
    } else if (info.type != FileType::Regular) {
        throw EFileError("Not a regular file: \"" + path + "\" is " + FileKind(info.type));
    }
}

} // namespace tonvik::cli
