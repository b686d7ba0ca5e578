// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/recipe_input.h"

#include "cli/file_kinds.h"
#include "core/errors.h"
#include "system/file_handle.h"

namespace tonvik::cli {

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
    throw EFileError("Cannot read the recipe \"" + path + "\": " + why);
}

[[noreturn]] void TooLarge(const std::string& path) {
    Refuse(path, "it is larger than " + std::to_string(kMaxRecipeBytes / (1024 * 1024)) + " MB");
}

void CheckKind(const std::string& path, const FileInfo& info) {
    if (info.type != FileType::Regular && info.type != FileType::Pipe) {
        Refuse(path, "it is " + FileKind(info.type) + ", not a file or a pipe");
    }
    if (info.type == FileType::Regular && info.size > kMaxRecipeBytes) {
        TooLarge(path);
    }
}

// Reads to the end, never more than the cap (a pipe's size is known only at its end).
std::string ReadAll(FileHandle& file, const std::string& path) {
    std::string text;
    char chunk[64 * 1024];
    for (;;) {
        std::error_code error;
        const std::size_t n = file.Read(chunk, sizeof chunk, error);
        if (error) {
            Refuse(path, error.message());
        }
        if (n == 0) {
            return text;
        }
        if (text.size() + n > kMaxRecipeBytes) {
            TooLarge(path);
        }
        text.append(chunk, n);
    }
}

} // namespace

std::string ReadRecipeText(const std::string& path) {
    if (path == "-") {
        FileHandle input = FileHandle::StandardInput();
        return ReadAll(input, "-");
    }
    std::error_code error;
    const FileInfo named = PathInfo(path, error);
    if (error) {
        Refuse(path, error.message());
    }
    CheckKind(path, named);
    // A pipe is waited for: its writer may start after us.
    FileHandle file = FileHandle::OpenToRead(path, true, error);
    if (!file.IsOpen()) {
        Refuse(path, error.message());
    }
    const FileInfo info = file.Info(error);
    if (error) {
        Refuse(path, error.message());
    }
    CheckKind(path, info); // it may have been swapped since
    return ReadAll(file, path);
}

} // namespace tonvik::cli
