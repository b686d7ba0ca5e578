// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/file_types.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "core/path_text.h"
#include "core/strings.h"

namespace tonvik::document {

namespace {

// Matches picture files to readers and save formats through one table and a set of leading-byte
// signatures. ReaderForFile tries the name through FindFileType first and opens the file only when
// the extension is unknown, passing its first bytes to ReaderForContent. The two extension lists
// come from the same table in table order, so a new entry shows up in lookups and messages alike.
constexpr std::array<FileType, 5> kFileTypes{{
    {".jpg", Reader::Jpeg, SaveFormat::Jpeg},
    {".jpeg", Reader::Jpeg, SaveFormat::Jpeg},
    {".png", Reader::Png, SaveFormat::Png},
    {".bmp", Reader::Bmp, SaveFormat::Bmp},
    {".ico", Reader::Icon, std::nullopt},
}};

std::string Extensions(bool writable, const char* before, const char* separator,
                       const char* lastSeparator) {
    std::vector<const char*> chosen;
    for (const FileType& type : kFileTypes) {
        // An entry without a writer, here .ico, is left out of the writable list.
        if (!writable || type.writer) {
            chosen.push_back(type.extension);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (i > 0) {
            // With ", " and " or " the writable list reads ".jpg, .jpeg, .png or .bmp".
            text += i + 1 == chosen.size() ? lastSeparator : separator;
        }
        text.append(before).append(chosen[i]);
    }
    return text;
}

} // namespace

const FileType* FindFileType(const std::string& path) {
    const std::string ext = LowerCase(ExtractFileExt(path));
    for (const FileType& type : kFileTypes) {
        if (ext == type.extension) {
            return &type;
        }
    }
    return nullptr;
}

std::optional<Reader> ReaderForContent(const std::uint8_t* head, std::size_t size) {
    struct Signature {
        std::array<std::uint8_t, 8> bytes;
        std::size_t size;
        Reader reader;
    };
    static constexpr Signature kSignatures[] = {
        {{0xFF, 0xD8, 0xFF}, 3, Reader::Jpeg},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, 8, Reader::Png},
        {{'B', 'M'}, 2, Reader::Bmp},
        {{0, 0, 1, 0}, 4, Reader::Icon},
    };
    for (const Signature& signature : kSignatures) {
        // The size test comes first so that the comparison stays within the bytes supplied; a
        // two-byte head can still match BMP.
        if (size >= signature.size &&
            std::equal(head, head + signature.size, signature.bytes.begin())) {
            return signature.reader;
        }
    }
    return std::nullopt;
}

std::optional<Reader> ReaderForFile(const std::string& path) {
    if (const FileType* type = FindFileType(path)) {
        return type->reader;
    }
    std::array<std::uint8_t, 8> head{};
    std::ifstream file(PathFromText(path), std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    // A file shorter than eight bytes makes this read fail, but gcount still gives the bytes that
    // arrived, so only those are compared.
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    return ReaderForContent(head.data(), static_cast<std::size_t>(file.gcount()));
}

std::string ReadExtensions(const char* before, const char* separator, const char* lastSeparator) {
    return Extensions(false, before, separator, lastSeparator);
}

std::string WriteExtensions(const char* before, const char* separator, const char* lastSeparator) {
    return Extensions(true, before, separator, lastSeparator);
}

} // namespace tonvik::document
