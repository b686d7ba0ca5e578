// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

namespace tonvik::app {

// Reads the arguments from left to right and returns at the first help, version or error, so
// "a.png --help" gives Help but "a.png b.png --help" gives the error for the second file. No
// arguments give a default request with an empty file name.
StartRequest ReadCommandLine(const std::vector<std::string>& args) {
    StartRequest request;
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            // From here on a name such as "-x.png" is taken as a file.
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            return {StartRequest::Action::Help, {}, {}};
        } else if (options && arg == "--version") {
            return {StartRequest::Action::Version, {}, {}};
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short for this branch and is taken as a file name.
            return {StartRequest::Action::Error, {}, "unknown option " + arg};
        } else if (!request.file.empty()) {
            return {StartRequest::Action::Error, {}, "only one file can be opened at a time"};
        } else if (arg.empty()) {
            // An empty name must be refused, since an empty request.file means that no file was
            // given.
            return {StartRequest::Action::Error, {}, "the file name is empty"};
        } else {
            request.file = arg;
        }
    }
    return request;
}

std::string UsageText() {
    return "Usage: tonvik [FILE]\n"
           "Applies simple effects to one picture at a time.\n"
           "\n"
           "Opens FILE (JPEG, PNG, BMP or icon) in the window, as its Open button would.\n"
           "When Tonvik already runs, the running window comes to the front and opens\n"
           "FILE, and this copy ends.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n";
}

} // namespace tonvik::app
