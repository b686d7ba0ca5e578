/*
 * Pins the text helpers down with small tables of input and expected result: integer parsing,
 * file-name extensions, lower-casing, file existence and splitting. Parsing is covered from both
 * sides: accepted texts are compared by value, and refused ones must throw EConvertError with the
 * exact message.
 */
#include "core/strings.h"

#include <gtest/gtest.h>

#include "core/errors.h"

using namespace tonvik;

TEST(StrToInt, AcceptsSignedDecimalsInRangeWithBlanksAround) {
    // 0640 gives 640, so a leading zero does not mean octal. The lowest int is spelled as a
    // subtraction because 2147483648 does not fit a 32-bit int.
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
    const char* cases[] = {"",           " ",           "abc",
                           "2.5",        "+",           "-",
                           "1 2",        "0x10",        "$10",
                           "2147483648", "-2147483649", "１２",
                           "12a",        "--1",         "99999999999999999999"};
    for (const char* text : cases) {
        try {
            StrToInt(text);
            // Reached only when nothing was thrown; the loop still goes on to the remaining texts.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(FileNames, ExtensionIsFromTheLastDotOfTheFileName) {
    EXPECT_EQ(ExtractFileExt("/a/b/name.tar.png"), ".png");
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
    EXPECT_EQ(SplitString("", ","), (Parts{""}));
    // Two separators give three parts, the outer ones empty.
    EXPECT_EQ(SplitString(",1,", ","), (Parts{"", "1", ""}));
    // A separator must match whole: the blank after the x is absent here.
    EXPECT_EQ(SplitString("1 x2", " x "), (Parts{"1 x2"}));
}
