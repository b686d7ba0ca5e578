// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace tonvik {

// The arguments after the program's name, as the program takes paths: the bytes given on
// POSIX systems; on Windows the command line's UTF-16 as UTF-8, since the `argv` Windows
// hands to main is in the ANSI code page and has already lost every letter it lacks.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Makes the console show UTF-8 text as such (Windows' console otherwise reads it in its
// own code page); nothing to do elsewhere.
void UseUtf8Console();

} // namespace tonvik
