#include "document/recipe.h"

#include <sstream>
#include <string_view>

#include "platform/errors.h"
#include "platform/strings.h"

namespace tonvik::document {

namespace {

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

[[noreturn]] void BadLine(int number, const std::string& line, const std::string& why) {
    throw EConvertError("Line " + std::to_string(number) + " \"" + line + "\": " + why);
}

// The operation whose words begin the line; `values` gets what follows them.
const OperationInfo* MatchOperation(const std::string& line, std::string& values) {
    for (const OperationInfo& info : Operations()) {
        const std::string_view word = info.logWord;
        if (info.fields == Fields::None) {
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

RecipeStep ParseLine(int number, const std::string& line) {
    std::string values;
    const OperationInfo* info = MatchOperation(line, values);
    if (info == nullptr) {
        BadLine(number, line, "not an operation of the change log");
    }
    RecipeStep step{info->op, FieldTexts{}, number, line};
    std::vector<std::string> parts;
    switch (info->fields) {
    case Fields::None:
        return step;
    case Fields::Amount:
        parts = {values};
        step.fields.edit1 = values;
        break;
    case Fields::Balance:
        parts = Split(values, " x ");
        if (parts.size() != 3) {
            BadLine(number, line, "colour balance needs three values: R x G x B");
        }
        step.fields.edit2 = parts[0];
        step.fields.edit3 = parts[1];
        step.fields.edit4 = parts[2];
        break;
    case Fields::Size:
        parts = Split(values, " x ");
        if (parts.size() != 2) {
            BadLine(number, line, "a size needs two values: width x height");
        }
        step.fields.edit2 = parts[0];
        step.fields.edit3 = parts[1];
        break;
    }
    for (const std::string& part : parts) {
        try {
            StrToInt(part);
        } catch (const EConvertError& e) {
            BadLine(number, line, e.what());
        }
    }
    return step;
}

} // namespace

std::vector<RecipeStep> ParseRecipe(const std::string& text) {
    std::vector<RecipeStep> steps;
    std::istringstream in(text);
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
