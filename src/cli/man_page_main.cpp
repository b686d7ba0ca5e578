// SPDX-License-Identifier: GPL-3.0-or-later
// Builds tonvik-batch.1: the page written by hand, with the sections the tool's own
// tables give put in place of the line that names them, so that the page and --help
// never disagree.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "cli/batch_usage.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tonvik_batch_man_page TEMPLATE OUTPUT\n";
        return 2;
    }
    const std::string marker = ".\\\" The tables of the batch tool";
    std::ifstream in(argv[1]);
    std::ostringstream page;
    bool placed = false;
    for (std::string line; std::getline(in, line);) {
        if (line == marker) {
            page << tonvik::cli::ManPageSections();
            placed = true;
        } else {
            page << line << "\n";
        }
    }
    if (!in.eof() || !placed) {
        std::cerr << argv[1] << ": cannot read it, or it has no line " << marker << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << page.str();
    return out.flush() ? 0 : 1;
}
