// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "document/operations.h"

namespace tonvik::document {

// One operation of a recipe, with the field texts it reads.
struct RecipeStep {
    Operation op;
    FieldTexts fields;
    int lineNumber = 0; // where it stood in the recipe text
    std::string line;   // as it stood, for messages
};

// Reads a change log or its report as a recipe: one operation per line in the words of
// the change log ("Rozjaśnij 20", "Balans 10 x 0 x -5", "Rozmiar: 640 x 480", ...).
// Blank lines are skipped, a CR before the LF and a UTF-8 byte-order mark are accepted.
// A line that names no operation, whose values are not whole numbers, or whose values
// cannot work on any picture (CheckValuesCanWork), raises EConvertError naming its line
// number and text (a long line shortened), before anything is applied.
std::vector<RecipeStep> ParseRecipe(const std::string& text);

} // namespace tonvik::document
