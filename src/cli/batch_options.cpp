#include "cli/batch_options.h"

#include "platform/errors.h"
#include "platform/strings.h"

namespace tonvik::cli {

using document::Fields;
using document::FieldTexts;
using document::OperationInfo;
using document::RecipeStep;

const char* const kUsage =
    "Usage:\n"
    "  tonvik-batch [--log] [--time] [--icon-size N] INPUT OUTPUT [OPERATION...]\n"
    "  tonvik-batch [--log] [--time] [--icon-size N] --replay FILE INPUT OUTPUT\n"
    "  tonvik-batch [--time] [--icon-size N] --replay FILE --out-dir DIR --format jpg|png|bmp "
    "INPUT...\n"
    "Operations: brightness=A sharpen negate contrast=A saturation=A relief greyscale blur\n"
    "  balance=R,G,B turn-right turn-left flip-vertical flip-horizontal resize=WxH\n";

namespace {

[[noreturn]] void Usage(const std::string& why) {
    throw Exception(why + "\n" + kUsage);
}

std::vector<std::string> SplitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Puts the values of "name=values" where the window's fields would hold them.
FieldTexts FieldsFor(const OperationInfo& info, const std::string& arg, const std::string& values) {
    FieldTexts fields;
    std::vector<std::string> parts;
    std::size_t expected = 1;
    switch (info.fields) {
    case Fields::None:
        return fields;
    case Fields::Amount:
        parts = {values};
        fields.edit1 = values;
        break;
    case Fields::Balance:
        parts = SplitOn(values, ',');
        expected = 3;
        break;
    case Fields::Size:
        parts = SplitOn(values, 'x');
        expected = 2;
        break;
    }
    if (parts.size() != expected) {
        Usage("Operation \"" + arg + "\" needs " + std::to_string(expected) + " values");
    }
    if (info.fields != Fields::Amount) {
        fields.edit2 = parts[0];
        fields.edit3 = parts[1];
        fields.edit4 = expected == 3 ? parts[2] : "0";
    }
    for (const std::string& part : parts) {
        StrToInt(part); // refuse a bad value before any picture is read
    }
    return fields;
}

RecipeStep ParseOperation(const std::string& arg) {
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const OperationInfo* info = document::FindByBatchName(name);
    if (info == nullptr) {
        Usage("Unknown operation \"" + arg + "\"");
    }
    const bool hasValue = eq != std::string::npos;
    if (hasValue != (info->fields != Fields::None)) {
        Usage(hasValue ? "Operation \"" + name + "\" takes no value"
                       : "Operation \"" + name + "\" needs a value (" + name + "=...)");
    }
    return RecipeStep{info->op, FieldsFor(*info, arg, hasValue ? arg.substr(eq + 1) : ""), 0, arg};
}

} // namespace

document::SaveFormat FormatForOutput(const std::string& path) {
    const std::string ext = LowerCase(ExtractFileExt(path));
    if (ext == ".jpg" || ext == ".jpeg") {
        return document::SaveFormat::Jpeg;
    }
    if (ext == ".png") {
        return document::SaveFormat::Png;
    }
    if (ext == ".bmp") {
        return document::SaveFormat::Bmp;
    }
    throw Exception("Cannot write \"" + path +
                    "\": the name must end in .jpg, .jpeg, .png or .bmp");
}

BatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
    BatchOptions o;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                Usage("Option " + a + " needs a value");
            }
            return args[++i];
        };
        if (a == "--log") {
            o.log = true;
        } else if (a == "--time") {
            o.time = true;
        } else if (a == "--icon-size") {
            o.iconSize = value();
            StrToInt(o.iconSize);
        } else if (a == "--replay") {
            o.replayFile = value();
        } else if (a == "--out-dir") {
            o.outDir = value();
        } else if (a == "--format") {
            o.format = value();
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            Usage("Unknown option " + a);
        } else {
            rest.push_back(a);
        }
    }
    if (!o.outDir.empty()) {
        if (o.replayFile.empty() || rest.empty()) {
            Usage("--out-dir goes with --replay FILE and one or more inputs");
        }
        if (o.format != "jpg" && o.format != "png" && o.format != "bmp") {
            Usage("--out-dir needs --format jpg, png or bmp");
        }
        o.inputs = rest;
        return o;
    }
    if (!o.format.empty()) {
        Usage("--format goes with --out-dir");
    }
    if (rest.size() < 2 || (!o.replayFile.empty() && rest.size() != 2)) {
        Usage("Expected an input and an output");
    }
    o.inputs = {rest[0]};
    o.output = rest[1];
    FormatForOutput(o.output);
    for (std::size_t i = 2; i < rest.size(); ++i) {
        o.steps.push_back(ParseOperation(rest[i]));
    }
    return o;
}

} // namespace tonvik::cli
