// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/recipe.h"

#include <sstream>
#include <string_view>

#include "core/errors.h"
#include "core/strings.h"
#include "document/value_checks.h"

namespace tonvik::document {

namespace {

// A long line is quoted by its start, with its length.
std::string Quoted(const std::string& line) {
    const std::string shown = ShortText(line);
    return "\"" + shown + "\"" +
           (shown.size() == line.size() ? "" : " (" + std::to_string(line.size()) + " bytes)");
}

[[noreturn]] void BadLine(int number, const std::string& line, const std::string& why) {
    throw EConvertError("Line " + std::to_string(number) + " " + Quoted(line) + ": " + why);
}

// What a line with the wrong number of values is told, such as "colour balance needs
// three values: red x green x blue".
std::string ValuesExpected(const OperationInfo& info) {
    static const char* const kCounts[] = {"no", "one", "two", "three"};
    std::string meanings;
    for (const Argument& argument : info.arguments) {
        meanings += (meanings.empty() ? "" : " x ") + std::string(argument.meaning);
    }
    return std::string(info.summary) + " needs " + kCounts[info.arguments.size()] +
           " values: " + meanings;
}

// The operation whose words begin the line; `values` gets what follows them.
const OperationInfo* MatchOperation(const std::string& line, std::string& values) {
    for (const OperationInfo& info : Operations()) {
        const std::string_view word = info.logWord;
        if (info.arguments.empty()) {
            if (line == word) {
                return &info;
            }
        } else if (line.size() > word.size() && line.compare(0, word.size(), word) == 0 &&
                   line[word.size()] == ' ') {
            values = line.substr(word.size() + 1);
            return &info;
        }
    }
    return nullptr;
}

// The values follow the words as the change log writes them: "A", "R x G x B", "W x H".
RecipeStep ParseLine(int number, const std::string& line) {
    std::string values;
    const OperationInfo* info = MatchOperation(line, values);
    if (info == nullptr) {
        BadLine(number, line, "not an operation of the change log");
    }
    RecipeStep step{info->op, FieldTexts{}, number, line};
    const std::size_t count = info->arguments.size();
    if (count == 0) {
        return step;
    }
    const std::vector<std::string> parts =
        count == 1 ? std::vector<std::string>{values} : SplitString(values, " x ");
    if (parts.size() != count) {
        BadLine(number, line, ValuesExpected(*info));
    }
    step.fields = PlaceArguments(*info, parts);
    try {
        ReadArguments(*info, step.fields);
    } catch (const EConvertError& e) {
        BadLine(number, line, e.what());
    }
    try {
        CheckValuesCanWork(step.op, step.fields);
    } catch (const Exception& e) {
        BadLine(number, line, e.what());
    }
    return step;
}

} // namespace

std::vector<RecipeStep> ParseRecipe(const std::string& text) {
    std::vector<RecipeStep> steps;
    // Editors may begin a UTF-8 file with a byte-order mark; it is invisible in a message.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = std::string_view(text).substr(0, kByteOrderMark.size()) == kByteOrderMark;
    std::istringstream in(marked ? text.substr(kByteOrderMark.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        steps.push_back(ParseLine(number, line));
    }
    return steps;
}

} // namespace tonvik::document
