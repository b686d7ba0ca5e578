// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>

namespace tonvik::cli {

// One option of the batch tool as its help and its manual page describe it.
struct OptionHelp {
    const char* names; // "--icon-size", "-h, --help"
    const char* value; // "N", or "" for a switch
    const char* text;  // one line: what it does
};
std::span<const OptionHelp> OptionHelps();

// How to call the tool, with every option and every operation of the table.
const std::string& UsageText();

// The manual page's sections OPTIONS, OPERATIONS, EXIT STATUS and ENVIRONMENT, in roff,
// from the same tables as the usage.
std::string ManPageSections();

} // namespace tonvik::cli
