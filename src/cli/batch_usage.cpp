// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_usage.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "document/operations.h"

namespace tonvik::cli {

using document::Argument;
using document::OperationInfo;

namespace {

// Feeds both the help and the manual page but decides nothing about parsing: a new option also has
// to be added to ParseBatchOptions. The array's size is written out, so a row removed without
// lowering it leaves null pointers, which MakeUsage and ManPageSections would then read through.
constexpr std::array<OptionHelp, 11> kOptions{{
    {"--log", "", "print the change log after the operations"},
    {"--time", "", "print each operation's milliseconds to standard error"},
    {"--icon-size", "N", "load an icon at N x N pixels (0, the default, means 256)"},
    {"--strip-metadata", "", "write no EXIF, XMP, IPTC, ICC profile or PNG text"},
    {"--replay", "RECIPE", "apply a saved change report (\"Info Zmiany\"); - is stdin"},
    {"--out-dir", "DIR", "with --replay: write each INPUT into DIR under its own name"},
    {"--format", "jpg|png|bmp", "the format --out-dir writes"},
    {"--jobs", "N", "with --out-dir: N at once (default: one per usable core)"},
    {"--", "", "end of options; a file name may then begin with -"},
    {"-h, --help", "", "show this help and exit"},
    {"--version", "", "show the version and exit"},
}};

// An environment variable and its help line. The table is text only: a limit or default changed
// here changes nothing but what the user reads.
struct Variable {
    const char* name;
    const char* text;
};
constexpr std::array<Variable, 2> kEnvironment{{
    {"TONVIK_MAX_MEGAPIXELS", "picture limit in megapixels (1 to 4096; default 128)"},
    {"TONVIK_THREADS", "threads for one operation (default: one per usable core)"},
}};

// The layout matters: one digit, two spaces, then the text. ManPageSections cuts each line at
// fixed places, taking character 0 as the code and everything from character 3 as the text, so a
// code of two digits would break it.
constexpr const char* kExitStatus[] = {
    "0  every picture was written",
    "1  an input, an operation or an output failed (with --out-dir: any input)",
    "2  the command line is wrong",
};

// "brightness=A", "balance=R,G,B", "resize=WxH", "sharpen".
std::string Syntax(const OperationInfo& info) {
    std::string syntax = info.batchName;
    for (std::size_t i = 0; i < info.arguments.size(); ++i) {
        // '=' comes before the first symbol and the operation's own separator before each later
        // one. An operation without arguments skips the loop and stays a bare name.
        syntax += i == 0 ? '=' : info.batchSeparator;
        syntax += info.arguments[i].symbol;
    }
    return syntax;
}

// "colour balance: R red, G green, B blue".
std::string Description(const OperationInfo& info) {
    std::string text = info.summary;
    // Starts as ": " and becomes ", " after the first argument, so a summary without arguments
    // gets no colon.
    const char* separator = ": ";
    for (const Argument& argument : info.arguments) {
        text.append(separator).append(argument.symbol).append(" ").append(argument.meaning);
        separator = ", ";
    }
    return text;
}

// "  --icon-size N        load an icon ...": the texts line up after the widest entry.
std::string Entry(std::string head, const std::string& text) {
    // Pads to 22 characters but keeps at least two spaces: "--format jpg|png|bmp" has 20 and just
    // fits. A longer head is never cut; its text merely starts further to the right.
    head.resize(std::max<std::size_t>(head.size() + 2, 22), ' ');
    return "  " + head + text + "\n";
}

// The synopsis is written by hand, so a new way of calling the tool must be added here. The lists
// below it come from the tables, and a new operation shows up by itself.
std::string MakeUsage() {
    std::string usage =
        "Usage:\n"
        "  tonvik-batch [OPTION...] INPUT OUTPUT [OPERATION...]\n"
        "  tonvik-batch [OPTION...] --replay RECIPE INPUT OUTPUT\n"
        "  tonvik-batch [OPTION...] --replay RECIPE --out-dir DIR --format jpg|png|bmp "
        "INPUT...\n"
        "Loads INPUT as the Tonvik window opens a file, applies each operation as the window\n"
        "does, and writes OUTPUT with the writer of its extension (.jpg, .jpeg, .png, .bmp).\n"
        "\nOptions:\n";
    for (const OptionHelp& option : kOptions) {
        // An empty value marks a switch, which then gets no space after its name.
        const std::string value = *option.value != '\0' ? std::string(" ") + option.value : "";
        usage += Entry(option.names + value, option.text);
    }
    usage += "\nOperations, applied in the order given; values are whole numbers:\n";
    for (const OperationInfo& info : document::Operations()) {
        usage += Entry(Syntax(info), Description(info));
    }
    usage += "\nExit status:\n";
    for (const char* line : kExitStatus) {
        usage += std::string("  ") + line + "\n";
    }
    usage += "\nEnvironment:\n";
    for (const Variable& variable : kEnvironment) {
        usage += Entry(variable.name, variable.text);
    }
    return usage;
}

// Text as roff reads it: a hyphen that is a minus sign, a backslash written out, and no
// line starting with a control character.
std::string Roff(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '-') {
            out += "\\-";
        } else if (c == '\\') {
            out += "\\e";
        } else {
            out += c;
        }
    }
    // "\&" prints nothing but keeps a first '.' or quote from being read as a request. Only the
    // start of the text is looked at, so callers pass one line at a time and put it at the start
    // of a line where that matters.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

// A sentence from a help line: capital first, full stop last.
std::string Sentence(std::string text) {
    // Only a to z are raised; a text that begins with a capital, a digit or a sign keeps its first
    // character.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text + ".";
}

} // namespace

// The span looks into a constant table that lasts as long as the program, so callers may keep it.
std::span<const OptionHelp> OptionHelps() {
    return kOptions;
}

// Built on the first call and kept, so the reference stays valid and later calls cost nothing. The
// initialisation of a local static is safe between threads.
const std::string& UsageText() {
    static const std::string usage = MakeUsage();
    return usage;
}

// Each piece added ends in a newline, because a roff request such as .TP counts only at the start
// of a line.
std::string ManPageSections() {
    std::string page = ".SH OPTIONS\n";
    for (const OptionHelp& option : kOptions) {
        // .BI sets its arguments in bold and italic by turns and joins them without a space. The
        // quotes therefore hold a space after the name: --jobs with N gives "\-\-jobs " and N, not
        // --jobsN.
        page += *option.value == '\0'
                    ? ".TP\n.B " + Roff(option.names) + "\n"
                    : ".TP\n.BI \"" + Roff(option.names) + " \" " + Roff(option.value) + "\n";
        page += Roff(Sentence(option.text)) + "\n";
    }
    page += ".SH OPERATIONS\nApplied in the order given; values are whole numbers, read like "
            "the window's fields.\n";
    for (const OperationInfo& info : document::Operations()) {
        page += ".TP\n.B " + Roff(Syntax(info)) + "\n" + Roff(Sentence(Description(info))) + "\n";
    }
    page += ".SH EXIT STATUS\n";
    for (const std::string_view line : kExitStatus) {
        page += ".TP\n.B " + std::string(line.substr(0, 1)) + "\n" +
                Roff(Sentence(std::string(line.substr(3)))) + "\n";
    }
    page += ".SH ENVIRONMENT\n";
    for (const Variable& variable : kEnvironment) {
        page += ".TP\n.B " + Roff(variable.name) + "\n" + Roff(Sentence(variable.text)) + "\n";
    }
    return page;
}

} // namespace tonvik::cli
