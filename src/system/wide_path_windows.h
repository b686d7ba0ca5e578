// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <system_error>

namespace tonvik {

// The program's UTF-8 path as the UTF-16 the wide Win32 calls take. A path that is not valid
// UTF-8 is an error (illegal_byte_sequence), never read in the ANSI code page, which would
// name another file.
std::wstring WidePath(const std::string& path, std::error_code& error);

// The path of `name` in `folder`, both UTF-8, for the wide calls.
std::wstring WidePath(const std::string& folder, const std::string& name, std::error_code& error);

// UTF-16 from the system as the program's UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8(const std::wstring& text);

} // namespace tonvik
