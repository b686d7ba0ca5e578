// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "cli/batch_usage.h"
#include "document/document.h"
#include "document/recipe.h"

namespace tonvik::cli {

struct BatchOptions {
    bool help = false; // -h or --help: print the usage and nothing else
    bool log = false;
    bool time = false;
    bool stripMetadata = false; // --strip-metadata: outputs carry none of the input's
    std::string iconSize = "0"; // read like the window's Edit2
    std::vector<document::RecipeStep> steps;

    std::string replayFile; // --replay FILE: steps come from a change log instead
    std::string outDir;     // --out-dir DIR: one output per input, named after it
    std::string format;     // --format jpg|png|bmp, with --out-dir
    int jobs = 0;           // --jobs N: inputs worked on at once (0: one per core)
    std::vector<std::string> inputs;
    std::string output; // the single output, without --out-dir
};

// Reads the command line (without the program name). Raises tonvik::Exception with a
// message for the user when it is not a valid call. Operation values are checked here,
// so a bad one is refused before any picture is read.
BatchOptions ParseBatchOptions(const std::vector<std::string>& args);

// The writer an output name's extension calls for (.jpg, .jpeg, .png, .bmp, any case).
document::SaveFormat FormatForOutput(const std::string& path);

} // namespace tonvik::cli
