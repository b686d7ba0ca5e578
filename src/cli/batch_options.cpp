// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/batch_options.h"

#include "cli/batch_usage.h"
#include "core/errors.h"
#include "core/strings.h"
#include "document/value_checks.h"

namespace tonvik::cli {

using document::OperationInfo;
using document::RecipeStep;

namespace {

// Every refused call ends here: the reason comes first, then the whole help text. It throws and
// never returns, so callers may go on using what they have just checked, as ParseOperation does
// with its pointer after the null test.
[[noreturn]] void Usage(const std::string& why) {
    throw Exception(why + "\n" + UsageText());
}

// Puts the values of "name=values" where the window's fields would hold them.
document::FieldTexts FieldsFor(const OperationInfo& info, const std::string& arg,
                               const std::string& values) {
    const std::size_t expected = info.arguments.size();
    if (expected == 0) {
        return {};
    }
    // A lone argument is not split, so a separator inside it reaches ReadArguments as written.
    // With three arguments and ',' as separator, "1,2,3" gives three parts, while "1,2" gives two
    // and is refused below.
    const std::vector<std::string> parts =
        expected == 1 ? std::vector<std::string>{values}
                      : SplitString(values, std::string(1, info.batchSeparator));
    if (parts.size() != expected) {
        Usage("Operation \"" + ShortText(arg) + "\" needs " + std::to_string(expected) + " values");
    }
    document::FieldTexts fields = document::PlaceArguments(info, parts);
    document::ReadArguments(info, fields); // refuse a bad value before any picture is read
    return fields;
}

RecipeStep ParseOperation(const std::string& arg) {
    // Without '=' the position is npos, and substr then takes the whole argument as the name. Only
    // the first '=' divides: "resize=1=2" is the name "resize" with the value "1=2".
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const OperationInfo* info = document::FindByBatchName(name);
    if (info == nullptr) {
        Usage("Unknown operation \"" + ShortText(arg) + "\"");
    }
    // An empty value still counts as given: "brightness=" passes this test and its empty text goes
    // on to FieldsFor.
    const bool hasValue = eq != std::string::npos;
    if (hasValue != !info->arguments.empty()) {
        Usage(hasValue ? "Operation \"" + name + "\" takes no value"
                       : "Operation \"" + name + "\" needs a value (" + name + "=...)");
    }
    RecipeStep step{info->op, FieldsFor(*info, arg, hasValue ? arg.substr(eq + 1) : ""), 0, arg};
    // Values that can each be read may still not work for the operation. The failure is raised
    // again through Usage so that it names the argument and carries the help.
    try {
        document::CheckValuesCanWork(step.op, step.fields);
    } catch (const Exception& e) {
        Usage("Operation \"" + ShortText(arg) + "\": " + e.what());
    }
    return step;
}

} // namespace

document::SaveFormat FormatForOutput(const std::string& path) {
    const document::FileType* type = document::FindFileType(path);
    // A type can be known and still have no writer, so both are tested before the writer is taken
    // out.
    if (type == nullptr || !type->writer) {
        throw Exception("Cannot write \"" + path + "\": the name must end in " +
                        document::WriteExtensions("", ", ", " or "));
    }
    return *type->writer;
}

BatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
    BatchOptions o;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own index, so the word taken as a value is not read again as an option
        // or a file. That word is taken whatever it looks like: after "--out-dir", "--log" is the
        // folder's name.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                Usage("Option " + a + " needs a value");
            }
            return args[++i];
        };
        if (a == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        if (a == "-h" || a == "--help") {
            // Returns at once: whatever follows is not looked at, but a mistake before it has
            // already been refused.
            o.help = true;
            return o;
        }
        if (a == "--log") {
            o.log = true;
        } else if (a == "--time") {
            o.time = true;
        } else if (a == "--strip-metadata") {
            o.stripMetadata = true;
        } else if (a == "--icon-size") {
            o.iconSize = value();
            // The number is dropped and the text kept, because the size travels on to LoadPicture
            // as text.
            StrToInt(o.iconSize);
        } else if (a == "--replay") {
            o.replayFile = value();
        } else if (a == "--out-dir") {
            o.outDir = value();
        } else if (a == "--format") {
            o.format = value();
        } else if (a == "--jobs") {
            o.jobs = StrToInt(value());
            // 0 has to stay free: it means that --jobs was not given, which the check further down
            // and RunMany both rely on.
            if (o.jobs < 1) {
                Usage("--jobs needs a number of at least 1");
            }
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is one character long, so it is not taken for an option and joins the
            // file names.
            Usage("Unknown option " + ShortText(a) +
                  " (put -- before a file name that begins with -)");
        } else {
            rest.push_back(a);
        }
    }
    // Here every remaining word is an input. The steps and the single output stay empty: RunBatch
    // fills the steps from the recipe, and OutputFor makes a name for each input.
    if (!o.outDir.empty()) {
        if (o.replayFile.empty() || rest.empty()) {
            Usage("--out-dir goes with --replay FILE and one or more inputs");
        }
        // Compared exactly, so "JPG" is refused; OutputFor adds this text to the names unchanged.
        if (o.format != "jpg" && o.format != "png" && o.format != "bmp") {
            Usage("--out-dir needs --format jpg, png or bmp");
        }
        o.inputs = rest;
        return o;
    }
    if (!o.format.empty()) {
        Usage("--format goes with --out-dir");
    }
    if (o.jobs != 0) {
        Usage("--jobs goes with --out-dir");
    }
    // With a recipe the steps come from it, so exactly two names may stand here; without one, the
    // words from the third on are operations.
    if (rest.size() < 2 || (!o.replayFile.empty() && rest.size() != 2)) {
        Usage("Expected an input and an output");
    }
    o.inputs = {rest[0]};
    o.output = rest[1];
    // Called for its exception alone, so that a name without a writer is refused before any
    // picture is loaded. ProcessOne asks again for the format itself.
    FormatForOutput(o.output);
    for (std::size_t i = 2; i < rest.size(); ++i) {
        o.steps.push_back(ParseOperation(rest[i]));
    }
    return o;
}

} // namespace tonvik::cli
