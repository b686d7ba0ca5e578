// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "form_fixture.h"

namespace tonvik::testing {
namespace {

using document::Operation;
using ui::TForm5;

// Checks how the window looks while an operation runs and after it ends. A test arms
// SnapshotDuringNextOperation, which queues a zero-length timer, and then triggers the operation;
// the timer fires once the operation lets events through, so `during` holds the middle state and a
// later Take gives the final one. Take counts how many of the controls named here are enabled: 11
// in an idle window, 0 while an operation holds it.
const char* const kSwitched[] = {"Button1",       "Button2",   "Button3",  "Button4",
                                 "Edit1",         "Edit2",     "Edit3",    "Edit4",
                                 "ToggleSwitch1", "ComboBox1", "CheckBox1"};

// What the window looks like at one moment of an operation.
struct Snapshot {
    // If the timer does not fire, the snapshot keeps these defaults. A count of 0 and a detached
    // menu are also what a busy window shows, so a test must check the height, the bar's
    // visibility or its maximum as well.
    int height = 0;
    bool barVisible = false;
    int barMax = -1;
    int barValue = -1;
    int enabledControls = 0;
    bool menuAttached = false;
    bool menuShownOnRightClick = false;
};

class FormFrameTest : public FormTest {
protected:
    Snapshot Take() const {
        Snapshot s;
        s.height = form->ClientHeight();
        auto* bar = Find<QProgressBar>("ProgressBar1");
        s.barVisible = bar->isVisible();
        s.barMax = bar->maximum();
        s.barValue = bar->value();
        for (const char* name : kSwitched) {
            s.enabledControls += Find<QWidget>(name)->isEnabled() ? 1 : 0;
        }
        // Compares the menu attached to the form with the menu object itself, which exists even
        // while it is detached.
        s.menuAttached = form->PopupMenu() == Find<QMenu>("PopupMenu1");
        return s;
    }
    // Takes a snapshot as soon as the operation lets events through.
    void SnapshotDuringNextOperation() {
        // Clears the last result, so that a loop cannot pass on the snapshot of its previous
        // round.
        during = {};
        // Arm this right before the operation: any event processing in between would use the timer
        // up and record an idle window.
        QTimer::singleShot(0, form.get(), [this] {
            during = Take();
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(400, 300),
                                    form->mapToGlobal(QPoint(400, 300)));
            // Sent after Take, so that a menu opened by the click cannot alter the other values.
            // Take leaves this flag false, so it is filled in here.
            QCoreApplication::sendEvent(form.get(), &click);
            during.menuShownOnRightClick = Find<QMenu>("PopupMenu1")->isVisible();
        });
    }

    Snapshot during;
};

TEST_F(FormFrameTest, FlipsAndTurnsRunInsideTheFrameAndEndCompact) {
    const std::string path = Picture("p.bmp", 30, 20);
    Open(path);
    const std::pair<const char*, Operation> items[] = {
        {"ObrtPrawo1", Operation::TurnRight},
        {"ObrtLewo1", Operation::TurnLeft},
        {"OdbiciePion1", Operation::FlipVertical},
        {"OdbiciePoziom1", Operation::FlipHorizontal},
    };
    for (const auto& [item, op] : items) {
        SCOPED_TRACE(item);
        // Reloads the file, so that each item starts from the 30 x 20 source and both the picture
        // and the log show one operation alone.
        Click("Button3");
        // Starting from the full height makes the compact height found afterwards the operation's
        // own doing.
        form->SetClientHeight(TForm5::kFullHeight);
        // Read after the reload, so that the difference counts the operation's beep alone.
        const int beeps = rec->beeps;
        SnapshotDuringNextOperation();
        Action(item)->trigger();

        EXPECT_EQ(during.height, TForm5::kFullHeight);
        EXPECT_TRUE(during.barVisible);
        EXPECT_EQ(during.barMax, 30);
        EXPECT_EQ(during.enabledControls, 0);
        EXPECT_FALSE(during.menuAttached);
        EXPECT_FALSE(during.menuShownOnRightClick);

        const Snapshot after = Take();
        EXPECT_EQ(after.height, TForm5::kCompactHeight);
        EXPECT_FALSE(after.barVisible);
        EXPECT_EQ(after.barMax, 30) << "the width of the source";
        EXPECT_EQ(after.barValue, 30) << "the bar stands full";
        EXPECT_EQ(after.enabledControls, 11);
        EXPECT_TRUE(after.menuAttached);
        EXPECT_EQ(rec->beeps, beeps + 1);
        EXPECT_EQ(Shown(), CoreResult(path, {op}));
        EXPECT_EQ(form->Doc().Log().Text(), document::LogLine(op, {}));
    }
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

// A turn of a 32-bit picture keeps no copy: taking it back or putting it back runs a turn
// again, in the same frame.
TEST_F(FormFrameTest, UndoAndRedoOfATurnRunInsideTheFrame) {
    const std::string path = Picture("p.bmp", 30, 20);
    Open(path);
    Action("Negatyw2")->trigger(); // now 32 bits a pixel
    // The picture is now 20 x 30. Undo turns that one, hence 20 columns on the bar; redo turns the
    // restored 30 x 20 picture, hence 30. The cases must run in this order, as redo needs the undo
    // before it.
    Action("ObrtPrawo1")->trigger();
    struct Case {
        const char* item;
        int columns; // the width of the picture turned
        QImage shows;
    };
    const Case cases[] = {
        {"Cofnij1", 20, CoreResult(path, {Operation::Negate})},
        {"Ponow1", 30, CoreResult(path, {Operation::Negate, Operation::TurnRight})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const int beeps = rec->beeps;
        SnapshotDuringNextOperation();
        Action(c.item)->trigger();

        EXPECT_EQ(during.height, TForm5::kFullHeight);
        EXPECT_TRUE(during.barVisible);
        EXPECT_EQ(during.barMax, c.columns);
        EXPECT_EQ(during.enabledControls, 0);
        const Snapshot after = Take();
        EXPECT_EQ(after.height, TForm5::kCompactHeight);
        EXPECT_FALSE(after.barVisible);
        EXPECT_EQ(after.enabledControls, 11);
        // Unlike the operation itself, taking it back or redoing it adds no beep.
        EXPECT_EQ(rec->beeps, beeps);
        EXPECT_EQ(Shown(), c.shows);
    }
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

TEST_F(FormFrameTest, WithNoPictureATurnStillRunsItsFrame) {
    Action("ObrtPrawo1")->trigger();
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
    // Every log entry begins with its own line break, so even the first one follows an empty line.
    EXPECT_EQ(form->Doc().Log().Text(), "\nObrót prawo");
    EXPECT_EQ(rec->beeps, 1);
    EXPECT_EQ(Take().enabledControls, 11);
    EXPECT_EQ(form->ClientHeight(), TForm5::kCompactHeight);
}

TEST_F(FormFrameTest, ResizeRunsFromItsButtonAndTheEnterKey) {
    const std::string path = Picture("p.bmp", 30, 20);
    Open(path);
    Choose(static_cast<int>(Operation::Resize)); // ticked: refreshes the view only
    EXPECT_EQ(form->Doc().Log().Text(), "");

    auto* edit2 = Find<QLineEdit>("Edit2");
    edit2->clear();
    // Typed as keys, because the copy into Edit3 follows typing; a later step shows that setText
    // leaves Edit3 alone.
    QTest::keyClicks(edit2, "12");
    EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), "12") << "the width typed is the height too";
    SnapshotDuringNextOperation();
    Click("Button4");
    EXPECT_TRUE(during.barVisible);
    // A resize counts the columns of the new picture, 12, where a turn counts those of its source.
    EXPECT_EQ(during.barMax, 12);
    EXPECT_EQ(during.enabledControls, 0);
    EXPECT_FALSE(during.menuAttached);
    EXPECT_EQ(during.height, TForm5::kFullHeight);

    const Snapshot after = Take();
    EXPECT_EQ(after.height, TForm5::kFullHeight) << "resizing leaves the height alone";
    EXPECT_FALSE(after.barVisible);
    EXPECT_EQ(after.barValue, 12);
    EXPECT_EQ(after.enabledControls, 11);
    EXPECT_TRUE(after.menuAttached);
    EXPECT_EQ(Shown().size(), QSize(12, 12));
    EXPECT_EQ(form->Doc().Log().Text(), "\nRozmiar: 12 x 12");
    EXPECT_EQ(rec->beeps, 2);

    // Leading zeros are accepted and the number is read as decimal: "0060" gives a width of 60.
    SetText("Edit2", "0060");
    SetText("Edit3", "40");
    // hasFocus is true only in the active window. The frame disables Edit3, which takes its focus
    // away, so the check after the key shows that the focus was given back.
    form->activateWindow();
    Find<QWidget>("Edit3")->setFocus();
    Key("Edit3", Qt::Key_Return);
    EXPECT_TRUE(Find<QWidget>("Edit3")->hasFocus()) << "the focus comes back after the frame";
    SetText("Edit2", "15");
    Key("Edit2", Qt::Key_Return); // Edit3 still holds 40: setText is no key
    EXPECT_EQ(form->Doc().Log().Text(), "\nRozmiar: 12 x 12\nRozmiar: 60 x 40\nRozmiar: 15 x 40");
    EXPECT_EQ(Shown().size(), QSize(15, 40));
    // Two more than above, one for each press of Enter.
    EXPECT_EQ(rec->beeps, 4);
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

TEST_F(FormFrameTest, ResizeRefusesBadSizesBeforeAnythingChanges) {
    // The cases are a zero on either side, a negative number, a size of 100000 x 100000 =
    // 10,000,000,000 pixels, a text that is no number and an empty field.
    const std::pair<const char*, const char*> sizes[] = {
        {"0", "10"}, {"10", "0"}, {"-5", "10"}, {"100000", "100000"}, {"abc", "10"}, {"10", ""},
    };
    auto refuses = [&](const char* w, const char* h) {
        SCOPED_TRACE(std::string(w) + " x " + h);
        // Captured anew for each pair, so that a refusal is compared with the state just before
        // it.
        const QImage shown = Shown();
        const std::string log = form->Doc().Log().Text();
        const int errors = rec->errors.size();
        const int beeps = rec->beeps;
        SetText("Edit2", w);
        SetText("Edit3", h);
        Click("Button4");
        EXPECT_EQ(rec->errors.size(), errors + 1);
        EXPECT_EQ(rec->beeps, beeps);
        EXPECT_EQ(Shown(), shown);
        EXPECT_EQ(form->Doc().Log().Text(), log);
        const Snapshot after = Take();
        EXPECT_EQ(after.height, TForm5::kFullHeight);
        EXPECT_FALSE(after.barVisible);
        EXPECT_EQ(after.enabledControls, 11);
        EXPECT_TRUE(after.menuAttached);
    };
    Choose(static_cast<int>(Operation::Resize));
    Open(Picture("p.bmp", 30, 20));
    for (const auto& [w, h] : sizes) {
        refuses(w, h);
    }
    EXPECT_EQ(form->Doc().Work().Width(), 30);
}

TEST_F(FormFrameTest, ResizeWithNoPictureMakesAWhitePictureAndLogsIt) {
    Choose(static_cast<int>(Operation::Resize));
    SetText("Edit2", "6");
    SetText("Edit3", "4");
    Click("Button4");
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
    EXPECT_EQ(form->Doc().Log().Text(), "\nRozmiar: 6 x 4");
    // QImage's comparison includes the pixel format, so the expected picture needs the format of
    // the shown one and not just its colours.
    QImage white(6, 4, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(Shown(), white);
    EXPECT_EQ(rec->beeps, 1);
}

// The height in force when the work ends is kept: a double click during it counts.
TEST_F(FormFrameTest, ADoubleClickDuringAResizeKeepsItsHeight) {
    Open(Picture("p.bmp", 30, 20));
    Choose(static_cast<int>(Operation::Resize));
    ASSERT_EQ(form->ClientHeight(), TForm5::kFullHeight);
    QTimer::singleShot(0, form.get(), [this] {
        // The point lies on the bare form between the line under the picture and the controls, so
        // the form itself gets the double click and goes from full to compact height in the middle
        // of the resize.
        QTest::mouseDClick(form.get(), Qt::LeftButton, {}, QPoint(300, 725));
    });
    SetText("Edit2", "8");
    SetText("Edit3", "8");
    Click("Button4");
    EXPECT_EQ(form->Doc().Log().Text(), "\nRozmiar: 8 x 8");
    EXPECT_EQ(form->ClientHeight(), TForm5::kCompactHeight);
}

} // namespace
} // namespace tonvik::testing
