// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/strings.h"

#include <gtest/gtest.h>

#include "core/errors.h"

using namespace tonvik;

// Checks the text helpers: reading whole numbers, shortening values for messages, taking file
// names apart and splitting strings. Most tests run a table of inputs and expected results.
// StrToInt and ShortText meet in the error message, where a refused text is quoted, cut short if
// it is long.
TEST(StrToInt, AcceptsSignedDecimalsInRangeWithBlanksAround) {
    // "0640" is read as decimal 640, not as octal 416. The lowest value is written as a
    // subtraction because 2147483648, without its minus sign, does not fit an int.
    const std::pair<const char*, int> cases[] = {
        {"0", 0},
        {"20", 20},
        {"-20", -20},
        {"+7", 7},
        {"0640", 640},
        {" 12", 12},
        {"12 ", 12},
        {"\t-3\t", -3},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(StrToInt(text), value) << text;
    }
}

TEST(StrToInt, RefusesEverythingElseNamingTheText) {
    // The two numbers beside the range are each one step past what an int holds. The full-width
    // digits are not ASCII digits and are refused like letters.
    const char* cases[] = {"",           " ",           "abc",
                           "2.5",        "+",           "-",
                           "1 2",        "0x10",        "$10",
                           "2147483648", "-2147483649", "１２",
                           "12a",        "--1",         "99999999999999999999"};
    for (const char* text : cases) {
        try {
            StrToInt(text);
            // Reached only when nothing was thrown; the loop then goes on to the remaining texts.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

namespace {
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}
} // namespace

// A value as long as a file is quoted by its start, counted in characters, not bytes.
TEST(ShortText, QuotesAValueWholeUpToFortyCharactersAndCutsLongerOnesAtACharacter) {
    // Forty characters but 41 bytes, so a limit counted in bytes would cut it.
    const std::string forty = std::string(39, 'x') + "\u015b";
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"12a", "12a"},
        {forty, forty},
        {forty + "y", forty + "\u2026"},
        {std::string(40, 'x') + std::string(15 << 20, '9'), std::string(40, 'x') + "\u2026"},
        {Repeat("\u015b", 50), Repeat("\u015b", 40) + "\u2026"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(ShortText(text), shown) << text.size();
    }
    try {
        // The message must hold 40 of the ten million digits, so the refused text has to be
        // shortened before it is quoted.
        StrToInt(std::string(10 << 20, '7') + "a");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "'" + std::string(40, '7') + "\u2026' is not a valid integer value");
    }
}

TEST(FileNames, ExtensionIsFromTheLastDotOfTheFileName) {
    EXPECT_EQ(ExtractFileExt("/a/b/name.tar.png"), ".png");
    // The dot belongs to the folder b.c, so README has no extension.
    EXPECT_EQ(ExtractFileExt("/a/b.c/README"), "");
    EXPECT_EQ(ExtractFileExt("PHOTO.JPG"), ".JPG");
    EXPECT_EQ(LowerCase(".JpEg"), ".jpeg");
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("/definitely/not/here.png"));
    EXPECT_FALSE(FileExists("/tmp")); // a folder is not a picture file
}

TEST(SplitString, KeepsEmptyPartsAndTakesSeparatorsOfAnyLength) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(SplitString("10 x 0 x -5", " x "), (Parts{"10", "0", "-5"}));
    EXPECT_EQ(SplitString("7x4", "x"), (Parts{"7", "4"}));
    // The number of parts is the number of separators plus one, so an empty text gives one empty
    // part rather than none.
    EXPECT_EQ(SplitString("", ","), (Parts{""}));
    EXPECT_EQ(SplitString(",1,", ","), (Parts{"", "1", ""}));
    // The blank after the x is missing, so the separator does not occur and the text stays whole.
    EXPECT_EQ(SplitString("1 x2", " x "), (Parts{"1 x2"}));
}
