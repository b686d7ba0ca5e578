// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QLineEdit>
#include <QTest>

#include "form_fixture.h"

namespace tonvik::testing {
namespace {

using document::Operation;
using FormUndoTest = FormTest;

// What the window shows and lists, to compare a step back with the state before it.
struct Seen {
    QImage picture;
    std::string log;
    // QImage compares size and pixels, not shared storage, so a copy kept from before an operation
    // still matches a picture rebuilt later by undo or redo.
    friend bool operator==(const Seen&, const Seen&) = default;
};

class Keys : public FormUndoTest {
protected:
    Seen Now() const { return {Shown(), form->Doc().Log().Text()}; }
    // The keys go to the field the user typed in last: the picture's steps still answer.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // The event goes straight to the named field whichever widget has the focus, so an undo
        // handled by the field itself would show up as changed text.
        QTest::keyClick(Find<QLineEdit>("Edit1"), key, modifiers);
    }
    void Undo() { Press(Qt::Key_Z, Qt::ControlModifier); }
};

TEST_F(Keys, CtrlZTakesBackEachStepAndTheRedoKeysPutItBack) {
    Open(Picture());
    // Window shortcuts are matched only while their window is active, so the test waits for that
    // before it presses a key.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // seen[n] holds the state after n steps: 0 as loaded, 1 brightened, 2 also rotated, 3 also
    // blurred. The checks below move up and down this list.
    std::vector<Seen> seen{Now()};
    SetText("Edit1", "40");
    Key("Edit1", Qt::Key_Return); // brighten
    seen.push_back(Now());
    Action("ObrtPrawo1")->trigger();
    seen.push_back(Now());
    Action("Rozmycie2")->trigger();
    seen.push_back(Now());
    // Counted after the three operations, so that only beeps from the undo and redo keys make a
    // difference below.
    const int beeps = rec->beeps;

    Undo();
    EXPECT_EQ(Now(), seen[2]);
    EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "40") << "the field's text is not undone";
    Undo();
    EXPECT_EQ(Now(), seen[1]);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Now(), seen[2]);
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Now(), seen[3]);
    EXPECT_EQ(rec->beeps, beeps);

    // The picture is back at seen[3], so three undos reach seen[0] and a fourth has no step left.
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(Now(), seen[0]);
    Undo();
    EXPECT_EQ(rec->beeps, beeps + 1) << "nothing left to take back";
    EXPECT_EQ(Now(), seen[0]);

    // The redo brings back the brightening alone. The negative then replaces the rotation and the
    // blur still waiting to be redone, so the log ends with two entries.
    Press(Qt::Key_Y, Qt::ControlModifier);
    Action("Negatyw2")->trigger(); // a new step: nothing left to redo
    const Seen negated = Now();
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Now(), negated);
    EXPECT_EQ(form->Doc().Log().Text(), "\nRozjaśnij 40\nNegatyw");

    rec->messages.clear();
    Action("InfoZmiany1")->trigger();
    EXPECT_EQ(rec->messages.value(0), "\nRozjaśnij 40\nNegatyw\n\n");
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

TEST_F(Keys, AReloadForgetsEveryStep) {
    Open(Picture());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const Seen loaded = Now();
    Action("Negatyw2")->trigger();
    Action("Szaro2")->trigger();
    // Leaves one step to take back and one to put back, so the first reload has both directions to
    // forget.
    Undo();
    for (const auto& reload : {std::function<void()>([&] { Click("Button3"); }),
                               std::function<void()>([&] { Key("Edit1", Qt::Key_F1); })}) {
        reload();
        EXPECT_EQ(Now(), loaded);
        const int beeps = rec->beeps;
        Undo();
        Press(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Now(), loaded);
        // Undo and redo together add two beeps, as neither finds a step after the reload.
        EXPECT_EQ(rec->beeps, beeps + 2);
        // Gives the second reload a step to forget as well.
        Action("Negatyw2")->trigger();
    }
}

} // namespace
} // namespace tonvik::testing
