// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/command_line.h"

#include <windows.h>

#include <shellapi.h>

#include "system/wide_path_windows.h"

namespace tonvik {

std::vector<std::string> CommandLineArguments(int, char**) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    // Starts at 1 to skip the program's name; if the split fails, the list stays empty.
    for (int i = 1; words != nullptr && i < count; ++i) {
        args.push_back(Utf8(words[i]));
    }
    // The array and its strings are one block, so a single call frees both.
    LocalFree(words);
    return args;
}

void UseUtf8Console() {
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
}

} // namespace tonvik
