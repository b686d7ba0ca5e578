// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/batch_options.h"
#include "cli/batch_run.h"
#include "system/command_line.h"

namespace {

// What went to standard output must have reached it: a full disk or /dev/full fails the run.
int FinishOutput() {
    // The order matters: the stream hands its buffer over first, then stdio's is pushed out.
    // ferror also catches a write that failed earlier, even when this last flush has nothing left
    // to do.
    if (std::cout.flush() && std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return 0;
    }
    std::cerr << "tonvik-batch: cannot write to standard output: " << std::strerror(errno) << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    tonvik::UseUtf8Console();
    const std::vector<std::string> args = tonvik::CommandLineArguments(argc, argv);
    if (args.empty()) {
        std::cout << tonvik::cli::UsageText();
        // The result is dropped because a call without arguments returns 2 anyway; a failed write
        // still gets its message.
        FinishOutput();
        return 2;
    }
    if (args[0] == "--version") {
        std::cout << "tonvik-batch " TONVIK_VERSION "\n";
        return 0;
    }
    tonvik::cli::BatchOptions options;
    try {
        options = tonvik::cli::ParseBatchOptions(args);
    } catch (const std::exception& e) {
        std::string message = e.what();
        // A message from Usage ends with the help text and its newline, while others, such as the
        // one from FormatForOutput, have none.
        if (message.empty() || message.back() != '\n') {
            message += '\n';
        }
        std::cerr << "tonvik-batch: " << message;
        return 2;
    }
    if (options.help) {
        std::cout << tonvik::cli::UsageText();
        return FinishOutput();
    }
    const int code = tonvik::cli::RunBatch(options, std::cout, std::cerr);
    // Output is finished whatever the batch returned, and the worse code wins: a batch that gives
    // 0 still ends with 1 when its log could not be written.
    return std::max(code, FinishOutput());
}
