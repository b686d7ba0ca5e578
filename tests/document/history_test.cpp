// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/document.h"

#include <gtest/gtest.h>
#include <utility>

#include "core/errors.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

using namespace tonvik;
using namespace tonvik::document;
namespace tt = tonvik::testing;

namespace {

// Values every operation accepts: balance 9, 5, -7 and a resize to 9 x 5.
const FieldTexts kFields{"30", "9", "5", "-7"};

// A document freshly loaded from a 24-bit BMP file (so the first operation converts it).
// `prepared`: as the window has it, the copy each undo step needs made in the background
// after every change.
struct Loaded {
    tt::TempDir dir;
    Document doc;
    explicit Loaded(int width = 7, int height = 5, bool prepared = false) {
        doc.SetWarmScratch(prepared);
        TBitmap picture = tt::RandomPicture(width, height, 11);
        picture.SetPixelFormat(PixelFormat::pf24bit);
        tt::WriteBmpFile(dir.File("a.bmp"), picture);
        doc.SetFileName(dir.File("a.bmp"));
        EXPECT_EQ(doc.LoadPicture({}), Document::LoadResult::Loaded);
    }
};

struct State {
    tt::Snapshot picture;
    std::string log;
    friend bool operator==(const State&, const State&) = default;
};
State Now(const Document& doc) {
    return {tt::Snap(doc.Work()), doc.Log().Text()};
}

// Every operation, on the picture as loaded and on a 32-bit one: undo gives back every
// byte and the log as before, redo the result again; only the operations with an exact
// inverse keep no copy once the picture is 32-bit.
TEST(History, UndoThenRedoGivesTheSameBitsForEveryOperation) {
    for (const OperationInfo& info : Operations()) {
        for (const auto& [warm, prepared] : {std::pair{false, false}, std::pair{true, false},
                                             std::pair{false, true}, std::pair{true, true}}) {
            SCOPED_TRACE(std::string(info.batchName) + (warm ? " on 32 bits" : " as loaded") +
                         (prepared ? ", copies made in the background" : ""));
            Loaded d(7, 5, prepared);
            if (warm) {
                d.doc.Apply(Operation::Blur, kFields);
            }
            const State before = Now(d.doc);
            const std::size_t bytesBefore = d.doc.Steps().Bytes();
            d.doc.Apply(info.op, kFields);
            const State after = Now(d.doc);
            ASSERT_NE(after.log, before.log);
            EXPECT_EQ(d.doc.Steps().Bytes() == bytesBefore, warm && info.inverse);

            ASSERT_TRUE(d.doc.Undo());
            EXPECT_EQ(Now(d.doc), before);
            ASSERT_TRUE(d.doc.Redo());
            EXPECT_EQ(Now(d.doc), after);
            ASSERT_TRUE(d.doc.Undo());
            EXPECT_EQ(Now(d.doc), before);
            if (!warm) {
                EXPECT_FALSE(d.doc.Undo());
            }
        }
    }
}

// With the copies made in the background, a copy made of one picture must never stand
// for another: undo, redo and a new step in between.
TEST(History, StepsGoBackAndForthInOrder) {
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "copies made in the background" : "copies made when needed");
        Loaded d(7, 5, prepared);
        std::vector<State> states{Now(d.doc)};
        for (Operation op : {Operation::Negate, Operation::TurnRight, Operation::Contrast,
                             Operation::FlipHorizontal, Operation::Resize, Operation::TurnLeft,
                             Operation::Sharpen}) {
            d.doc.Apply(op, kFields);
            states.push_back(Now(d.doc));
        }
        for (std::size_t i = states.size() - 1; i-- > 0;) {
            ASSERT_TRUE(d.doc.Undo());
            EXPECT_EQ(Now(d.doc), states[i]) << i;
        }
        EXPECT_FALSE(d.doc.Undo()) << "nothing left: the window beeps";
        EXPECT_EQ(d.doc.Log().Report(), "\n\n");
        for (std::size_t i = 1; i < states.size(); ++i) {
            ASSERT_TRUE(d.doc.Redo());
            EXPECT_EQ(Now(d.doc), states[i]) << i;
        }
        EXPECT_FALSE(d.doc.Redo());
        ASSERT_TRUE(d.doc.Undo());
        ASSERT_TRUE(d.doc.Undo());
        d.doc.Apply(Operation::Brightness, kFields);
        ASSERT_TRUE(d.doc.Undo());
        EXPECT_EQ(Now(d.doc), states[states.size() - 3]);
    }
}

TEST(History, ANewStepClearsRedoAndALoadClearsBoth) {
    Loaded d;
    d.doc.Apply(Operation::Negate, kFields);
    d.doc.Apply(Operation::Blur, kFields);
    ASSERT_TRUE(d.doc.Undo());
    d.doc.Apply(Operation::Sharpen, kFields);
    EXPECT_FALSE(d.doc.Redo());
    EXPECT_EQ(d.doc.Log().Text(), "\nNegatyw\nWyostrzyj");

    ASSERT_TRUE(d.doc.Undo());
    EXPECT_TRUE(d.doc.Steps().CanRedo());
    ASSERT_EQ(d.doc.LoadPicture({}), Document::LoadResult::Loaded);
    EXPECT_FALSE(d.doc.Steps().CanUndo());
    EXPECT_FALSE(d.doc.Steps().CanRedo());
    EXPECT_EQ(d.doc.Steps().Bytes(), 0u);
}

// The copies of the steps a new step leaves nothing to redo of leave the budget's count:
// undoing and doing again, over and over, keeps the count and every step that can be undone.
TEST(History, StepsThatCanNoLongerBeRedoneLeaveTheCount) {
    Loaded d(10, 10);
    const State loaded = Now(d.doc);
    d.doc.Apply(Operation::Negate, kFields);
    d.doc.Apply(Operation::Blur, kFields);
    const std::size_t bytes = d.doc.Steps().Bytes();
    d.doc.SetUndoBudget(bytes);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(d.doc.Undo()) << i;
        d.doc.Apply(Operation::Sharpen, kFields);
        EXPECT_EQ(d.doc.Steps().Bytes(), bytes) << i;
        EXPECT_EQ(d.doc.Steps().UndoCount(), 2u) << i;
        EXPECT_FALSE(d.doc.Steps().CanRedo()) << i;
    }
    ASSERT_TRUE(d.doc.Undo());
    ASSERT_TRUE(d.doc.Undo());
    EXPECT_EQ(Now(d.doc), loaded);
}

TEST(History, AFailedOperationLeavesTheStepsAsTheyWere) {
    Loaded d;
    d.doc.Apply(Operation::Blur, kFields);
    ASSERT_TRUE(d.doc.Undo());
    FieldTexts bad = kFields;
    bad.edit1 = "abc";
    EXPECT_THROW(d.doc.Apply(Operation::Brightness, bad), EConvertError);
    EXPECT_FALSE(d.doc.Steps().CanUndo());
    EXPECT_TRUE(d.doc.Redo()) << "the step undone is still there to redo";
}

// 10 x 10 is 320 bytes at 24 bits (rows padded), 400 at 32. As the window has it, the
// memory of a dropped copy serves again: what is kept must not change with it.
TEST(History, TheBudgetDropsTheOldestSteps) {
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "copies made in the background" : "copies made when needed");
        Loaded d(10, 10, prepared);
        d.doc.Apply(Operation::Negate, kFields); // a copy of the 24-bit picture
        d.doc.SetUndoBudget(1000);
        d.doc.Apply(Operation::Blur, kFields);
        const State afterBlur = Now(d.doc);
        d.doc.Apply(Operation::TurnRight, kFields); // no copy
        d.doc.Apply(Operation::Sharpen, kFields);
        EXPECT_EQ(d.doc.Steps().UndoCount(), 3u) << "the negative went";
        d.doc.Apply(Operation::Relief, kFields);
        EXPECT_EQ(d.doc.Steps().UndoCount(), 3u) << "the blur went, the turn costs nothing";
        EXPECT_EQ(d.doc.Steps().Bytes(), 800u);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(d.doc.Undo()) << i;
        }
        EXPECT_EQ(Now(d.doc), afterBlur);
        EXPECT_FALSE(d.doc.Undo());
        EXPECT_EQ(d.doc.Log().Text(), "\nNegatyw\nRozmycie");

        d.doc.SetUndoBudget(399);
        EXPECT_EQ(d.doc.Steps().RedoCount(), 1u) << "the farthest redo steps went";
        d.doc.Apply(Operation::Blur, kFields);
        EXPECT_FALSE(d.doc.Steps().CanUndo()) << "a copy larger than the budget is not kept";
        EXPECT_FALSE(d.doc.Steps().CanRedo());
        EXPECT_EQ(d.doc.Log().Text(), "\nNegatyw\nRozmycie\nRozmycie");
    }
}

} // namespace
