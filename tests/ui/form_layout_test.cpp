// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "form_fixture.h"
#include "look/face.h"
#include "ui/picture_view.h"
#include "ui/toggle_switch.h"
#include "ui/window_place.h"

namespace tonvik::testing {
namespace {

using ui::TForm5;

// Compares a newly shown window with written-down values: places, captions, hints, fonts, tab
// order and menu items, all found by object name. In a row of the control table a null text means
// the text is not compared, while a null hint means the hint must be empty. The list and the
// sub-menu are also held against the operation table, so a new operation has to appear in both
// places the table names. The last tests act on the window, and closing it needs an answer queued
// on the recorder first.
struct ControlRow {
    const char* name;
    QRect geometry;
    const char* text;    // caption or field text; nullptr when it has none
    const char* toolTip; // nullptr when it has none
};

// Rectangles are x, y, width and height within the parent. Rows from y = 789 down lie below the
// compact client height of 785 and come into view at 828: Edit2 ends at 789 + 29 = 818.
const ControlRow kControls[] = {
    {"Image1", {8, 8, 800, 700}, nullptr, nullptr},
    {"Bevel1", {8, 719, 802, 2}, nullptr, nullptr},
    {"Button1", {8, 742, 75, 25}, "Otwórz", nullptr},
    {"Button2", {733, 742, 75, 25}, "Zastosuj", nullptr},
    {"Edit1",
     {646, 740, 81, 29},
     "20",
     "Wartość dla niektórych opcji. Enter - zastosuje zmiany. F1 przywróci pierwotny plik."},
    {"Button3",
     {89, 742, 75, 25},
     "Odświerz",
     "Ładuje plik ponownie, jednocześnie cofając wszystkie zmiany"},
    {"ComboBox1", {439, 731, 201, 46}, "Rozjaśnij/Ściemnij", nullptr},
    {"ToggleSwitch1", {184, 746, 142, 20}, nullptr, nullptr},
    {"Edit2", {553, 789, 81, 29}, "0", "Składowa R lub Rozmiar X lub rozmiar wczytanej ikony"},
    {"Edit3", {640, 789, 81, 29}, "0", "Składowa G lub Rozmiar Y"},
    {"Edit4", {727, 789, 81, 29}, "0", "Składowa B"},
    {"ProgressBar1", {239, 797, 196, 17}, nullptr, nullptr},
    {"Button4", {441, 792, 75, 25}, "Rozmiar", "Ustaw rozmiar z dwóch pierwszych pól (X Y)"},
    {"CheckBox1", {8, 796, 220, 17}, "Zastosuj przy zmianie w Combo Box", nullptr},
};

QString TextOf(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        return edit->text();
    }
    // The common base class covers the push buttons and the check box in one test.
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        return button->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        return combo->currentText();
    }
    return QString();
}

using FormLayoutTest = FormTest;

TEST_F(FormLayoutTest, EveryControlStandsWhereTheFormDescriptionPutsIt) {
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        QWidget* w = Find<QWidget>(row.name);
        // Find has already reported a control it could not find; stopping here keeps the lines
        // below from using a null pointer.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), row.geometry);
        if (row.text != nullptr) {
            EXPECT_EQ(TextOf(w), QString(row.text));
        }
        EXPECT_EQ(w->toolTip(), QString(row.toolTip ? row.toolTip : ""));
    }
    EXPECT_EQ(form->windowTitle(), "Efekty graficzne ....");
    EXPECT_EQ(form->size(), QSize(818, 785));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the user cannot resize it";
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);

    // Qt counts a widget beyond the window's lower edge as visible, so these two checks show that
    // the controls are hidden themselves and not merely out of view.
    EXPECT_FALSE(Find<QWidget>("ProgressBar1")->isVisible());
    EXPECT_FALSE(Find<QWidget>("Button4")->isVisible());
    EXPECT_TRUE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(Find<QFrame>("Bevel1")->frameShape(), QFrame::HLine);
}

TEST_F(FormLayoutTest, FieldsAndListUseTheirFontsAndTheListItsEntries) {
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
        auto* edit = Find<QLineEdit>(name);
        EXPECT_EQ(edit->alignment(), Qt::AlignCenter) << name;
        // pixelSize gives -1 for a font sized in points, so this also checks that the size was set
        // in pixels.
        EXPECT_EQ(edit->font().pixelSize(), 16) << name;
        // QFontInfo names the family really in use, whereas the font itself would only repeat the
        // one asked for. A face that failed to load shows up here.
        EXPECT_EQ(QFontInfo(edit->font()).family(), look::FaceFamily()) << name;
    }
    EXPECT_EQ(form->font().pixelSize(), 12);
    EXPECT_EQ(Find<QWidget>("Button1")->font().pixelSize(), 12);

    auto* combo = Find<QComboBox>("ComboBox1");
    EXPECT_EQ(combo->font().pixelSize(), 16);
    ASSERT_EQ(combo->count(), document::kOperationCount);
    for (int i = 0; i < combo->count(); ++i) {
        QStyleOptionViewItem option;
        // The row height is asked of the delegate directly, so the list does not have to be
        // opened.
        EXPECT_EQ(combo->itemDelegate()->sizeHint(option, combo->model()->index(i, 0)).height(),
                  40);
    }
    EXPECT_EQ(combo->currentIndex(), 0);

    auto* toggle = Find<ui::TToggleSwitch>("ToggleSwitch1");
    EXPECT_EQ(toggle->captionOn(), "Proportional On");
    EXPECT_EQ(toggle->captionOff(), "Proportional Off");
    EXPECT_EQ(toggle->thumbColor(), QColor(Qt::blue));
    EXPECT_EQ(toggle->State(), ui::TToggleSwitchState::tssOff);
}

TEST_F(FormLayoutTest, TabOrderFollowsTheFormDescription) {
    const QStringList order = {"Button1",   "Button2",       "Edit1",   "Button3",
                               "ComboBox1", "ToggleSwitch1", "Edit2",   "Edit3",
                               "Edit4",     "ProgressBar1",  "Button4", "CheckBox1"};
    QStringList seen;
    QWidget* w = Find<QWidget>("Button1");
    // The focus chain is a ring that also passes through widgets outside the list, and those are
    // skipped. The limit of 200 steps ends the walk if a listed control is not in the chain.
    for (int i = 0; i < 200 && seen.size() < order.size(); ++i) {
        if (order.contains(w->objectName()) && !seen.contains(w->objectName())) {
            seen.append(w->objectName());
        }
        w = w->nextInFocusChain();
    }
    EXPECT_EQ(seen, order);
}

TEST_F(FormLayoutTest, PopupMenuHoldsTheItemsInOrder) {
    QMenu* menu = Find<QMenu>("PopupMenu1");
    ASSERT_EQ(form->PopupMenu(), menu);
    QStringList names, texts;
    for (QAction* a : menu->actions()) {
        names.append(a->objectName());
        // A separator is written as "-", so that its place among the entries is checked too.
        texts.append(a->isSeparator() ? "-" : a->text());
    }
    EXPECT_EQ(names,
              QStringList({"ZapiszjakoJPEG1", "ZapiszjakoPNG1", "ZapiszjakoBMP1", "ZapiszjakoICO1",
                           "N1", "Wyostrzyj1", "Zastosuj1", "InfoZmiany1", "Efekty1"}));
    EXPECT_EQ(texts, QStringList({"Zapisz jako JPEG", "Zapisz jako PNG", "Zapisz jako BMP",
                                  "Zapisz jako ICO", "-", "Odświerz (Cofnij)", "Zastosuj",
                                  "Info Zmiany", "Efekty (Niektóre)"}));
    // actions() includes hidden entries, which is why this one still has its place in the two
    // lists above.
    EXPECT_FALSE(Action("ZapiszjakoICO1")->isVisible());

    QStringList subNames;
    for (QAction* a : Find<QMenu>("Efekty1")->actions()) {
        subNames.append(a->objectName());
    }
    EXPECT_EQ(subNames, QStringList({"Wyostrzyj2", "Negatyw2", "Relief2", "Szaro2", "Rozmycie2",
                                     "ObrtPrawo1", "ObrtLewo1", "OdbiciePion1", "OdbiciePoziom1"}));
}

// The list holds every entry of the operation table in its order, the sub-menu those
// the table offers there.
TEST_F(FormLayoutTest, ListAndSubMenuMatchTheOperationTable) {
    auto* combo = Find<QComboBox>("ComboBox1");
    QStringList list, subMenu;
    for (const document::OperationInfo& info : document::Operations()) {
        list.append(QString::fromUtf8(info.listText));
        // Entries marked for the sub-menu are gathered in table order, so the comparison below
        // catches a wrong order as well as a wrong text.
        if (info.inSubMenu) {
            subMenu.append(QString::fromUtf8(info.listText));
        }
    }
    QStringList shown, offered;
    for (int i = 0; i < combo->count(); ++i) {
        shown.append(combo->itemText(i));
    }
    for (QAction* a : Find<QMenu>("Efekty1")->actions()) {
        offered.append(a->text());
    }
    EXPECT_EQ(shown, list);
    EXPECT_EQ(offered, subMenu);
}

// The test screen is smaller than the window: the title bar stays on it.
QPoint CentredAt(int clientWidth, int clientHeight) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The expected place comes from ui::CentredPosition, not from a second copy of its formula.
    // The callers therefore check that the window uses it with the right size; the only check on
    // the result itself is that the corner lies on the screen.
    const QPoint at = ui::CentredPosition(area, QSize(clientWidth, clientHeight), QSize());
    EXPECT_TRUE(area.contains(at));
    return at;
}

void DoubleClickBackground(QWidget* form) {
    // y = 725 falls between Bevel1, which ends at 719 + 2 = 721, and the topmost control below it,
    // ComboBox1 at 731, so the point is bare form.
    QTest::mouseDClick(form, Qt::LeftButton, Qt::NoModifier, QPoint(400, 725));
}

TEST_F(FormLayoutTest, StartsCentredAndDoubleClickTogglesTheHeight) {
    EXPECT_EQ(form->pos(), CentredAt(818, 785));

    // Moves the window off centre, so that the next check shows that a change of height centres it
    // again.
    form->move(3, 4);
    DoubleClickBackground(form.get());
    EXPECT_EQ(form->ClientHeight(), 828);
    EXPECT_EQ(form->pos(), CentredAt(818, 828));
    DoubleClickBackground(form.get());
    EXPECT_EQ(form->ClientHeight(), 785);
    EXPECT_EQ(form->pos(), CentredAt(818, 785));

    form->SetClientHeight(800);
    DoubleClickBackground(form.get());
    EXPECT_EQ(form->ClientHeight(), 785) << "any other height goes to the compact one";

    QTest::mouseDClick(Find<QWidget>("Image1"), Qt::LeftButton);
    QTest::mouseDClick(Find<QWidget>("Button1"), Qt::LeftButton);
    EXPECT_EQ(form->ClientHeight(), 785) << "double clicks on controls are not the form's";
}

TEST_F(FormLayoutTest, CloseAsksAndNoKeepsTheWindow) {
    const std::string path = Picture();
    Open(path);
    // Exactly one answer is queued, so a second question during the same close would fail the
    // test.
    rec->closeAnswers = {false};
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(rec->questions.size(), 1);
    EXPECT_EQ(rec->questionCaptions[0], "Potwierdź zamknięcie programu");
    EXPECT_EQ(rec->questions[0],
              "Na pewno chcesz zamknąć program ? \n\nPrzypomnienie - wszystkie zmiany w "
              "grafice bedą zasotosowane tylko do nowo zapisanego pliku !");
    // After a No the document must be as it was: the same file and the same width of 64.
    EXPECT_EQ(form->Doc().FileName(), path);
    EXPECT_EQ(form->Doc().Work().Width(), 64);

    rec->closeAnswers = {true};
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    // The earlier No is not remembered; the second close asks again.
    EXPECT_EQ(rec->questions.size(), 2);
}

TEST_F(FormLayoutTest, ToggleSwitchChoosesStretchedOrProportional) {
    auto* view = Find<ui::TPictureView>("Image1");
    auto* toggle = Find<ui::TToggleSwitch>("ToggleSwitch1");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(toggle->State(), ui::TToggleSwitchState::tssOn);
    EXPECT_TRUE(view->Proportional()) << "switching with no picture only sets the mode";

    Open(Picture("wide.bmp", 64, 48));
    // The 64 x 48 picture is scaled by the smaller of 800 / 64 = 12.5 and 700 / 48 = 14.58, which
    // gives 800 x 600. It stands at the top left and the spare 100 rows stay below it.
    EXPECT_EQ(view->DestRect(), QRect(0, 0, 800, 600));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(view->Proportional());
    // Stretched, each side is scaled on its own, so the picture fills the whole 800 x 700 view.
    EXPECT_EQ(view->DestRect(), QRect(0, 0, 800, 700));
}

} // namespace
} // namespace tonvik::testing
