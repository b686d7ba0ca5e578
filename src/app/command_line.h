// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace tonvik::app {

// What the program was asked to do on its command line: `tonvik [FILE]`.
struct StartRequest {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string file;  // the file to open, as given; empty for none
    std::string error; // for Action::Error: what was wrong, one sentence
};

// Reads the arguments after the program's name. "--" ends the options, so a file whose
// name begins with "-" can be given after it.
StartRequest ReadCommandLine(const std::vector<std::string>& args);

// The text --help prints.
std::string UsageText();

} // namespace tonvik::app
