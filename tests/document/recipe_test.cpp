// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/recipe.h"

#include <gtest/gtest.h>

#include "core/errors.h"

using namespace tonvik;
using namespace tonvik::document;

TEST(Recipe, ReadsEveryLineKindOfTheReport) {
    const std::string report = "\nRozjaśnij 20\nWyostrzyj\nNegatyw\nKontrast -20\nNasycenie 0050\n"
                               "Relief\nSzarość\nRozmycie\nBalans 10 x 0 x -5\nObrót prawo\n"
                               "Obrót lewo\nOdbicie pion\nOdbicie poziom\nRozmiar: 640 x 480\n\n";
    const std::vector<RecipeStep> steps = ParseRecipe(report);
    ASSERT_EQ(steps.size(), 14u);
    for (int i = 0; i < kOperationCount; ++i) {
        EXPECT_EQ(steps[i].op, static_cast<Operation>(i));
        EXPECT_EQ(steps[i].lineNumber, i + 2);
    }
    EXPECT_EQ(steps[0].fields.edit1, "20");
    EXPECT_EQ(steps[4].fields.edit1, "0050"); // kept as typed, like the field
    EXPECT_EQ(steps[8].fields.edit2, "10");
    EXPECT_EQ(steps[8].fields.edit3, "0");
    EXPECT_EQ(steps[8].fields.edit4, "-5");
    EXPECT_EQ(steps[13].fields.edit2, "640");
    EXPECT_EQ(steps[13].fields.edit3, "480");
}

TEST(Recipe, AcceptsCrLfAndBlankLines) {
    // The carriage return must not become part of a word or value, and a line holding only blanks
    // is skipped like an empty one.
    const std::vector<RecipeStep> steps = ParseRecipe("\r\nNegatyw\r\n\r\n  \r\nRozjaśnij -3\r\n");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].op, Operation::Brightness);
    EXPECT_EQ(steps[1].fields.edit1, "-3");
}

TEST(Recipe, ABadLineIsAnErrorNamingItsNumberAndText) {
    // Covered are an unknown word, a value that is no number, a missing value, a surplus one, too
    // few values and a wrong letter case. The Balans case shows that empty lines count towards the
    // number.
    const std::pair<const char*, const char*> cases[] = {
        {"Negatyw\nSepia\n", "Line 2 \"Sepia\""},
        {"Rozjaśnij abc", "Line 1 \"Rozjaśnij abc\""},
        {"Rozjaśnij", "Line 1 \"Rozjaśnij\""},
        {"Negatyw 5", "Line 1 \"Negatyw 5\""},
        {"\n\nBalans 1 x 2", "Line 3 \"Balans 1 x 2\""},
        {"Rozmiar: 640 x", "Line 1 \"Rozmiar: 640 x\""},
        {"obrót prawo", "Line 1 \"obrót prawo\""},
    };
    for (const auto& [text, start] : cases) {
        try {
            ParseRecipe(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError& e) {
            // rfind with position 0 can match only at the very start, so this tests for a prefix
            // and leaves the reason after it open.
            EXPECT_EQ(std::string(e.what()).rfind(start, 0), 0u) << e.what();
        }
    }
}

TEST(Recipe, AcceptsAUtf8ByteOrderMark) {
    // Left in place, the three mark bytes would stick to the first word and make it unknown. The
    // hex escape ends before the R, which is not a hex digit.
    const std::vector<RecipeStep> steps = ParseRecipe("\xEF\xBB\xBFRozjaśnij 5\nNegatyw\n");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].op, Operation::Brightness);
    EXPECT_EQ(steps[0].fields.edit1, "5");
}

// A long line is quoted by its start, never cut inside a character.
TEST(Recipe, ALongBadLineIsQuotedShort) {
    // The quote stops after 40 characters, not bytes: 39 letters x and one ś, which takes two
    // bytes in UTF-8. A cut at 40 bytes would split it.
    const std::string line = std::string(39, 'x') + "śśś" + std::string(100000, 'y');
    try {
        ParseRecipe("Negatyw\n" + line);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "Line 2 \"" + std::string(39, 'x') + "ś…\" (" +
                                             std::to_string(line.size()) +
                                             " bytes): not an operation of the change log");
    }
    // A bad value is quoted short also where the reason repeats it.
    const std::string value(15 << 20, '9');
    try {
        ParseRecipe("Rozjaśnij " + value + "x");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        const std::string start = std::string("Line 1 \"Rozjaśnij ") + std::string(30, '9');
        // The operation word and its blank are 10 characters, leaving room for 30 nines. They take
        // 11 bytes because of the ś, and the closing x adds one, hence the 12. The reason shortens
        // the value separately, to 40 characters.
        EXPECT_EQ(std::string(e.what()), start + "…\" (" + std::to_string(value.size() + 12) +
                                             " bytes): '" + std::string(40, '9') +
                                             "…' is not a valid integer value");
    }
}

TEST(Recipe, ValuesThatCannotWorkOnAnyPictureAreRefused) {
    // These values are well-formed integers, yet parsing already refuses them, before there is a
    // picture. The Balans case puts the bad value last, so each of the three must be checked.
    const std::pair<const char*, const char*> refused[] = {
        {"Rozmiar: 0 x 0", "Line 1 \"Rozmiar: 0 x 0\": The new size must be at least 1 x 1"},
        {"Rozmiar: 5 x -1", "Line 1 \"Rozmiar: 5 x -1\": The new size must be at least 1 x 1"},
        {"Rozmiar: 2147483647 x 2", "Line 1 \"Rozmiar: 2147483647 x 2\": "},
        {"Rozjaśnij 900000000", "Line 1 \"Rozjaśnij 900000000\": brightness would fail on any"},
        {"Rozjaśnij -2147483648", "Line 1 \"Rozjaśnij -2147483648\": brightness would fail"},
        {"Balans 1 x 2 x 900000000", "Line 1 \"Balans 1 x 2 x 900000000\": balance would fail"},
    };
    for (const auto& [text, start] : refused) {
        try {
            ParseRecipe(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(start, 0), 0u) << e.what();
        }
    }
    // Each of these works on some picture.
    for (const char* text : {"Rozmiar: 1 x 1", "Rozjaśnij 842150400", "Rozjaśnij -842150400",
                             "Kontrast 2147483647", "Nasycenie 2147483647", "Balans 0 x 0 x 255"}) {
        // The limit belongs to the operation, not to the number: contrast and saturation take
        // 2147483647, while brightness accepts 842150400 in either sign but refuses 900000000.
        EXPECT_NO_THROW(ParseRecipe(text)) << text;
    }
}
