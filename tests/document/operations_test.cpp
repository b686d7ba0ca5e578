// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/operations.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "core/errors.h"
#include "support/pictures.h"

using namespace tonvik;
using namespace tonvik::document;

// The position in the table must equal the enum value, and each name must be unique, because the
// two lookups return a single entry for a name.
TEST(Operations, TableIsInListOrderWithUniqueNames) {
    std::set<std::string> listTexts, logWords, batchNames;
    for (int i = 0; i < kOperationCount; ++i) {
        const OperationInfo& info = Operations()[i];
        EXPECT_EQ(static_cast<int>(info.op), i);
        // insert reports false in second when the text is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(listTexts.insert(info.listText).second) << info.listText;
        EXPECT_TRUE(logWords.insert(info.logWord).second) << info.logWord;
        EXPECT_TRUE(batchNames.insert(info.batchName).second) << info.batchName;
        // Addresses are compared: the lookup must return the table's own entry, not an equal copy.
        EXPECT_EQ(FindByBatchName(info.batchName), &info);
        EXPECT_EQ(FindByLogWord(info.logWord), &info);
        // The sub-menu offers only entries without values.
        EXPECT_TRUE(!info.inSubMenu || info.arguments.empty()) << info.listText;
    }
    EXPECT_EQ(FindByBatchName("sepia"), nullptr);
    EXPECT_EQ(FindByLogWord("Sepia"), nullptr);
}

TEST(Operations, ArgumentsAreReadFromTheirFieldsInOrder) {
    // A leading blank, a plus sign and leading zeros are accepted, and 020 is read as decimal 20.
    // Brightness reads the first field, Balance the last three, Resize the middle two; values not
    // read stay 0.
    const FieldTexts fields{" +020", "10", "0640", "-5"};
    const std::pair<Operation, ArgumentValues> cases[] = {
        {Operation::Brightness, {20, 0, 0}},
        {Operation::Negate, {0, 0, 0}},
        {Operation::Balance, {10, 640, -5}},
        {Operation::Resize, {10, 640, 0}},
    };
    for (const auto& [op, values] : cases) {
        EXPECT_EQ(ReadArguments(Info(op), fields), values) << Info(op).listText;
    }
}

TEST(Operations, OnlyTheFieldsAnOperationReadsMustBeNumbers) {
    const FieldTexts fields{"abc", "7", "x", "8"};
    EXPECT_NO_THROW(ReadArguments(Info(Operation::Sharpen), fields));
    // Balance reads 7 from the second field and then stops at x in the third. The bad first field
    // is not its own, so the message must name x and not abc.
    try {
        ReadArguments(Info(Operation::Balance), fields);
        FAIL() << "green is not a number";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
    }
    EXPECT_THROW(ReadArguments(Info(Operation::Contrast), fields), EConvertError);
}

TEST(Operations, PlacedArgumentsLandInTheirFieldsAndTheRestKeepTheStartTexts) {
    // The start texts are 20 in the first field and 0 in the others. Resize overwrites the second
    // and third only.
    const FieldTexts size = PlaceArguments(Info(Operation::Resize), {"640", "480"});
    EXPECT_EQ(size.edit1, "20");
    EXPECT_EQ(size.edit2, "640");
    EXPECT_EQ(size.edit3, "480");
    EXPECT_EQ(size.edit4, "0");
    const FieldTexts amount = PlaceArguments(Info(Operation::Saturation), {"-7"});
    EXPECT_EQ(amount.edit1, "-7");
    EXPECT_EQ(amount.edit2, "0");
}

// The undo step of an operation that says so takes the picture it started from out of the
// scratch bitmap instead of copying it: every byte must still be there, and an operation
// that does not say so must not be mistaken for one.
TEST(Operations, ThoseThatBuildInTheScratchLeaveThePictureBeforeThere) {
    const FieldTexts fields{"30", "9", "5", "-7"};
    const effects::ProgressFn progress;
    for (const OperationInfo& info : Operations()) {
        SCOPED_TRACE(info.batchName);
        // The sides differ, so a turned picture cannot keep its shape unnoticed.
        TBitmap work = tonvik::testing::RandomPicture(7, 5, 3);
        const tonvik::testing::Snapshot before = tonvik::testing::Snap(work);
        TBitmap scratch;
        info.run(RunContext{work, scratch, progress}, ReadArguments(info, fields));
        // The flag is checked in both directions: a set flag without the old picture in the
        // scratch fails, and so does an old picture left there without the flag.
        const bool keptThere = tonvik::testing::Snap(scratch) == before;
        EXPECT_EQ(keptThere, info.buildsInScratch);
    }
}
