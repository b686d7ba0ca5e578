// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The picture files the program knows, by their lower-cased extension: one list for
// loading, the Open dialog's filter, the batch tool's output names and their messages.
namespace tonvik::document {

enum class SaveFormat { Jpeg, Png, Bmp };

enum class Reader { Jpeg, Png, Bmp, Icon };

struct FileType {
    const char* extension; // lower case, with its dot
    Reader reader;
    std::optional<SaveFormat> writer; // none: the program reads such files only
};

// The type the name's extension stands for, compared in lower case; nullptr when none.
const FileType* FindFileType(const std::string& path);

// The reader for a file that begins with `head` (its first bytes, at least 8 where the
// file has them), by the signature of each format; none for anything else.
std::optional<Reader> ReaderForContent(const std::uint8_t* head, std::size_t size);
// The reader for the file `path` by its extension, else by its first bytes; none when
// neither says (also for a file that cannot be read).
std::optional<Reader> ReaderForFile(const std::string& path);

// The extensions of the files the program reads, or of those it writes, each written as
// `before` + extension, joined by `separator` and, before the last one, `lastSeparator`:
// ".jpg, .jpeg, .png, .bmp, .ico" or "*.jpg *.jpeg *.png *.bmp *.ico".
std::string ReadExtensions(const char* before, const char* separator, const char* lastSeparator);
std::string WriteExtensions(const char* before, const char* separator, const char* lastSeparator);

} // namespace tonvik::document
