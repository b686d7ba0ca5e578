#include <iostream>
#include <string>
#include <vector>

#include "cli/batch_options.h"
#include "cli/batch_run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << tonvik::cli::UsageText();
        return args.empty() ? 2 : 0;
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
        if (message.empty() || message.back() != '\n') {
            message += '\n';
        }
        std::cerr << "tonvik-batch: " << message;
        return 2;
    }
    return tonvik::cli::RunBatch(options, std::cout, std::cerr);
}
