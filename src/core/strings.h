// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tonvik {

// Whole decimal number in the signed 32-bit range, with an optional sign; blanks and
// tabs around it are accepted. Anything else raises EConvertError
// "'<text>' is not a valid integer value", with the text shortened by ShortText.
int StrToInt(std::string_view text);

// A value as a message quotes it: whole up to 40 characters, else its first 40 and "…",
// never cut inside a UTF-8 character. A value may be as long as a file, and a message
// that repeated it whole would hide what it says.
std::string ShortText(std::string_view text);

// True when the path names an existing regular file (links followed).
bool FileExists(const std::string& path);

// True when the path names something that is neither a regular file nor a folder: a named
// pipe, a device or a socket (links followed).
bool IsSpecialFile(const std::string& path);

// The part of the file name from its last dot on, dot included; empty when the file
// name has no dot. Dots in folder names do not count.
std::string ExtractFileExt(const std::string& path);

// ASCII letters to lower case; other bytes unchanged.
std::string LowerCase(std::string_view text);

// The parts of `text` between occurrences of `separator` (not empty): one more part than
// there are separators, empty parts included.
std::vector<std::string> SplitString(std::string_view text, std::string_view separator);

} // namespace tonvik
