// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/strings.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "core/errors.h"
#include "core/path_text.h"

namespace tonvik {

namespace {
// Parses integers, shortens text for messages, queries the file system and cuts up names and
// lists. StrToInt reports bad input by exception through NotAnInteger, which quotes it by way of
// ShortText. The file queries pass an error_code, so a failed lookup answers false instead of
// throwing.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

[[noreturn]] void NotAnInteger(std::string_view text) {
    throw EConvertError("'" + ShortText(text) + "' is not a valid integer value");
}
} // namespace

std::string ShortText(std::string_view text) {
    constexpr std::size_t kCharacters = 40;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others are counted.
        // The count is compared before it grows: the start of the 41st character triggers the cut,
        // and a text of exactly 40 stays whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == kCharacters) {
            return std::string(text.substr(0, i)) + "\u2026";
        }
    }
    return std::string(text);
}

int StrToInt(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    std::size_t i = begin;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text, blanks alone and a lone sign all end here.
    if (i == end) {
        NotAnInteger(text);
    }
    std::int64_t value = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            NotAnInteger(text);
        }
        value = value * 10 + (c - '0');
        // Stopping here keeps a long run of digits from overflowing 64 bits. 2147483648 itself
        // must pass, since "-2147483648" is valid; without the minus the range check below refuses
        // it.
        if (value > std::int64_t{1} << 31) {
            NotAnInteger(text);
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX || value < INT32_MIN) {
        NotAnInteger(text);
    }
    return static_cast<int>(value);
}

bool FileExists(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(PathFromText(path), ec);
}

bool IsSpecialFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(PathFromText(path), ec);
    // When the status cannot be read, exists is false, so the path does not count as special.
    return std::filesystem::exists(st) && !std::filesystem::is_regular_file(st) &&
           !std::filesystem::is_directory(st);
}

std::string ExtractFileExt(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension, while ".png" is
    // returned whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return path.substr(dot);
}

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::vector<std::string> SplitString(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // "a,,b" split at "," gives "a", "" and "b"; empty text gives one empty part. An empty
    // separator would never move start forward.
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

} // namespace tonvik
