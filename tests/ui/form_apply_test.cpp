// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "form_fixture.h"

namespace tonvik::testing {
namespace {

using document::Operation;
using ui::TForm5;

// Works the form's buttons, menus, keys and fields on an opened picture, then compares the picture
// shown with CoreResult for the same file and the expected operations, and the log with the
// expected lines. CheckBox1 decides when an entry runs: ticked, choosing it applies it at once;
// unticked, the choice only rearranges the window and a further step has to apply it. Button3
// brings the picture back and empties the log, which lets a loop start each round afresh. Errors
// and messages gather in rec, where the tests count and read them.
class FormApplyTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        path = Picture();
        Open(path);
    }
    // Called before Choose where the choice itself must not apply the entry.
    void Untick() { Find<QCheckBox>("CheckBox1")->setChecked(false); }
    QString Log() const { return QString::fromStdString(form->Doc().Log().Text()); }

    // Kept so that CoreResult can start from the same file as the form.
    std::string path;
};

TEST_F(FormApplyTest, EveryWayOfApplyingRunsTheSelectedEntryOnce) {
    Untick();
    Choose(static_cast<int>(Operation::Negate));
    // Both Enter keys are covered: Key_Return is the main one, Key_Enter the one on the keypad.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Zastosuj button", [&] { Click("Button2"); }},
        {"Zastosuj menu item", [&] { Action("Zastosuj1")->trigger(); }},
        {"Enter in Edit1", [&] { Key("Edit1", Qt::Key_Return); }},
        {"Enter in Edit2", [&] { Key("Edit2", Qt::Key_Return); }},
        {"Enter in Edit3", [&] { Key("Edit3", Qt::Key_Enter); }},
        {"Enter in Edit4", [&] { Key("Edit4", Qt::Key_Return); }},
    };
    const QImage negative = CoreResult(path, {Operation::Negate});
    for (const auto& [name, apply] : ways) {
        SCOPED_TRACE(name);
        // Without the reload the second way would negate the negative, giving back the first
        // picture and a log of two lines.
        Click("Button3");
        apply();
        EXPECT_EQ(Log(), "\nNegatyw");
        EXPECT_EQ(Shown(), negative);
    }
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

TEST_F(FormApplyTest, EachEntryRunsItsOperationWithItsFields) {
    Untick();
    // In the order Edit1 to Edit4, matching the texts typed into the fields here and in the loop.
    document::FieldTexts fields{"35", "10", "-20", "7"};
    SetText("Edit1", "35");
    SetText("Edit2", "10");
    SetText("Edit4", "7");
    for (const document::OperationInfo& info : document::Operations()) {
        if (info.ownButton) {
            continue; // applied by its own button, not by "Zastosuj"
        }
        const Operation op = info.op;
        SCOPED_TRACE(info.listText);
        Choose(static_cast<int>(op));
        SetText("Edit3", "-20"); // the change of entry wrote "0" there
        // Reloading leaves the fields as typed, so the click on Button2 that follows still reads
        // them.
        Click("Button3");
        Click("Button2");
        EXPECT_EQ(Shown(), CoreResult(path, {op}, fields));
        EXPECT_EQ(form->Doc().Log().Text(), document::LogLine(op, fields));
    }
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

TEST_F(FormApplyTest, ArrowKeysInTheClosedListApplyEachEntryPassedWhenTicked) {
    Key("ComboBox1", Qt::Key_Down);
    Key("ComboBox1", Qt::Key_Down);
    // From entry 0 two presses pass entry 1, Sharpen, and reach entry 2, Negate. Each is applied
    // to the result of the one before.
    EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentIndex(), 2);
    EXPECT_EQ(Log(), "\nWyostrzyj\nNegatyw");
    EXPECT_EQ(Shown(), CoreResult(path, {Operation::Sharpen, Operation::Negate}));

    Click("Button3");
    Untick();
    // The reload kept entry 2 selected, so a single press reaches entry 3.
    Key("ComboBox1", Qt::Key_Down);
    EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentIndex(), 3);
    EXPECT_EQ(Log(), "") << "unticked, a change only rearranges the window";
    EXPECT_EQ(form->ClientHeight(), TForm5::kCompactHeight);
}

// With the list open the keys go where the desktop sends them, to the open list: each
// entry the arrows reach is taken and applied, Enter applies nothing more, F1 reloads.
TEST_F(FormApplyTest, TheOpenListTakesEachEntryTheKeysReachAndF1Reloads) {
    auto* list = Find<QComboBox>("ComboBox1");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Sends the key to the form's window, not to the list itself, so that it takes the route of a
    // real key press. The check for a popup makes sure there is an open list to receive it.
    const auto press = [&](Qt::Key key) {
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        QTest::keyClick(form->windowHandle(), key);
    };
    list->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_EQ(list->view()->currentIndex().row(), 2);
    EXPECT_EQ(Log(), "\nWyostrzyj\nNegatyw");
    // Going back up is no undo: entry 1 is applied again, as a third operation on top of the other
    // two.
    press(Qt::Key_Up);
    EXPECT_EQ(Log(), "\nWyostrzyj\nNegatyw\nWyostrzyj");
    EXPECT_EQ(Shown(),
              CoreResult(path, {Operation::Sharpen, Operation::Negate, Operation::Sharpen}));

    // The list stays open through the reload; the next press would fail its popup check otherwise.
    press(Qt::Key_F1);
    EXPECT_EQ(Log(), "") << "F1 reloads";
    EXPECT_EQ(Shown(), CoreResult(path, {}));
    press(Qt::Key_Return);
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(Log(), "") << "Enter takes the entry already taken";

    Untick();
    list->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }));
    press(Qt::Key_End);
    EXPECT_EQ(list->currentIndex(), 13);
    EXPECT_EQ(form->ClientHeight(), TForm5::kFullHeight) << "the window is rearranged";
    EXPECT_EQ(Log(), "");
    // Escape closes the list but does not bring back the entry selected before it was opened,
    // since End has already taken entry 13.
    press(Qt::Key_Escape);
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_EQ(list->currentIndex(), 13);
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

TEST_F(FormApplyTest, ChoosingAnEntryRearrangesTheWindow) {
    Untick();
    // A value that differs from the picture's height, so that the 48 expected below can only come
    // from the choice of Resize, which fills in the picture's 64 x 48.
    SetText("Edit3", "99");
    Choose(static_cast<int>(Operation::Resize));
    EXPECT_EQ(form->ClientHeight(), TForm5::kFullHeight);
    EXPECT_TRUE(Find<QWidget>("Button4")->isVisible());
    EXPECT_EQ(Find<QLineEdit>("Edit2")->text(), "64");
    EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), "48");

    // Ticked from here on, so the next two choices are applied at once and the log grows by a line
    // each time.
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    Choose(static_cast<int>(Operation::Balance));
    EXPECT_EQ(form->ClientHeight(), TForm5::kFullHeight);
    EXPECT_FALSE(Find<QWidget>("Button4")->isVisible());
    EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), "0");
    EXPECT_EQ(Log(), "\nBalans 64 x 0 x 0") << "the width left in Edit2 is taken as red";

    Choose(static_cast<int>(Operation::Contrast));
    EXPECT_EQ(form->ClientHeight(), TForm5::kCompactHeight);
    EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "20");
    EXPECT_EQ(Log(), "\nBalans 64 x 0 x 0\nKontrast 20");
}

TEST_F(FormApplyTest, SubMenuItemsApplyWithoutRearrangingTheWindow) {
    Untick();
    // Leaves Button4 visible and, with the 12 typed next, a field that a choice from the list
    // could overwrite. Both must outlast every menu item below.
    Choose(static_cast<int>(Operation::Resize));
    SetText("Edit3", "12");
    const std::pair<const char*, Operation> items[] = {
        {"Wyostrzyj2", Operation::Sharpen},
        {"Negatyw2", Operation::Negate},
        {"Relief2", Operation::Relief},
        {"Szaro2", Operation::GreyScale},
        {"Rozmycie2", Operation::Blur},
        {"ObrtPrawo1", Operation::TurnRight},
        {"ObrtLewo1", Operation::TurnLeft},
        {"OdbiciePion1", Operation::FlipVertical},
        {"OdbiciePoziom1", Operation::FlipHorizontal},
    };
    for (const auto& [item, op] : items) {
        SCOPED_TRACE(item);
        Click("Button3");
        // An earlier item may have left the window compact, so each round starts from the full
        // height.
        form->SetClientHeight(TForm5::kFullHeight);
        Action(item)->trigger();
        EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentIndex(), static_cast<int>(op));
        EXPECT_EQ(Shown(), CoreResult(path, {op}));
        EXPECT_EQ(form->Doc().Log().Text(), document::LogLine(op, {}));
        EXPECT_TRUE(Find<QWidget>("Button4")->isVisible());
        EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), "12");
        // The height is the one thing that may change: operations whose Moves() is true make the
        // window compact, the others leave it full.
        EXPECT_EQ(form->ClientHeight(),
                  document::Info(op).Moves() ? TForm5::kCompactHeight : TForm5::kFullHeight);
    }
}

TEST_F(FormApplyTest, AFieldThatIsNotAWholeNumberShowsOneErrorAndChangesNothing) {
    // A first change, so that the picture and log to be kept differ from those of a fresh load; a
    // mistaken reload would show.
    Action("Negatyw2")->trigger();
    const QImage before = Shown();
    const QString log = Log();
    Untick();
    Choose(static_cast<int>(Operation::Brightness));
    // The last text is one more than the largest 32-bit signed integer, 2147483647.
    for (const char* text : {"", "abc", "2.5", "+", "2147483648"}) {
        SCOPED_TRACE(text);
        SetText("Edit1", text);
        const int errors = rec->errors.size();
        Click("Button2");
        EXPECT_EQ(rec->errors.size(), errors + 1);
        EXPECT_EQ(Shown(), before);
        EXPECT_EQ(Log(), log);
    }
    // Edit1 is made valid again, so that the sixth error, after five from the loop, comes from the
    // x in Edit4.
    SetText("Edit1", "20");
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    SetText("Edit4", "x");
    Choose(static_cast<int>(Operation::Balance));
    EXPECT_EQ(rec->errors.size(), 6);
    EXPECT_EQ(form->ClientHeight(), TForm5::kFullHeight) << "the window was rearranged first";
    EXPECT_EQ(Log(), log);
}

TEST_F(FormApplyTest, EnterInEdit1OrEdit4WithUstawRozmiarOnlyRefreshesTheView) {
    Untick();
    Choose(static_cast<int>(Operation::Resize));
    Key("Edit1", Qt::Key_Return);
    Key("Edit4", Qt::Key_Return);
    // An applied Resize would have added a line to the log, as Button4 does in the next test.
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Shown().size(), QSize(64, 48));
}

TEST_F(FormApplyTest, InfoZmianyShowsTheLogAsSelectableText) {
    // Applies the entry selected from the start, brightness, with the 20 that Edit1 holds.
    Click("Button2");
    Action("ObrtPrawo1")->trigger();
    Untick();
    Choose(static_cast<int>(Operation::Resize));
    // Typed after the choice, which writes the picture's own size into these two fields.
    SetText("Edit2", "40");
    SetText("Edit3", "30");
    Click("Button4");
    Action("InfoZmiany1")->trigger();
    ASSERT_EQ(rec->messages.size(), 1);
    // Each log line begins with a line break and the message adds two at the end, so an empty log
    // gives just those two.
    EXPECT_EQ(rec->messages[0], "\nRozjaśnij 20\nObrót prawo\nRozmiar: 40 x 30\n\n");

    Click("Button3");
    Action("InfoZmiany1")->trigger();
    EXPECT_EQ(rec->messages[1], "\n\n");

    // Built directly and only inspected, never shown, so nothing waits for a user to close it.
    const auto box = ui::MakeMessageBox(form.get(), rec->messages[0]);
    EXPECT_EQ(box->text(), rec->messages[0]);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_TRUE(box->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(box->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    EXPECT_EQ(box->buttons().size(), 1);
}

} // namespace
} // namespace tonvik::testing
