// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

#include "look/effect_list.h"
#include "look/face.h"
#include "look/hint_look.h"
#include "look/hint_window.h"
#include "look/menu_painter.h"
#include "ui/form.h"

namespace tonvik::testing {
namespace {

using look::HintLook;

// Checks that the captions of the form, its effect list, its menus and its hints fit the room they
// get and stand in the middle of it. The fixture shows a fresh form for each test, and controls
// are looked up in it by object name. Widths are measured with the font each control reports and
// compared with room taken from the style, the widget's geometry or the hint size. Centring is
// judged on painted pixels: InkRows finds the rows the text covers and OffCentre turns them into
// an offset.
int Width(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

// The rows from the first to the last that hold a pixel for which `ink` is true.
std::pair<int, int> InkRows(const QImage& image, const std::function<bool(QColor)>& ink) {
    // An image without ink gives {-1, -1}. For a height of 40 OffCentre makes -20.5 of that, so a
    // caption that was not painted fails the centring checks instead of passing them.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (ink(image.pixelColor(x, y))) {
                top = top < 0 ? y : top;
                bottom = y;
                // One inked pixel settles the row; top keeps the first such row and bottom moves
                // on to the last.
                break;
            }
        }
    }
    return {top, bottom};
}

// Half the distance between the space above the text and the space below it.
double OffCentre(std::pair<int, int> ink, int height) {
    // Positive when the text stands low. Ink in rows 12 to 25 of 40 has 12 rows above and 14
    // below, which gives -1. Dividing by 2.0 keeps the half pixels.
    return ((ink.first) - (height - 1 - ink.second)) / 2.0;
}

// HintLook is a global that the hover and hint tests change, so it is saved before the form exists
// and put back only after the form is gone. A failed ASSERT in SetUp skips the test body, but
// TearDown still runs and restores it.
class CaptionFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = HintLook;
        // The process id keeps the name different between test programs that run at the same time.
        form = std::make_unique<ui::TForm5>(
            nullptr, "TONVIK-FIT-TEST-" + std::to_string(QCoreApplication::applicationPid()));
        ASSERT_FALSE(form->TerminateRequested());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        form.reset();
        HintLook = saved;
    }

    // Looks through all descendants for one with this object name and type. ASSERT macros do not
    // work in a function that returns a value, so a missing child is recorded as a failure and
    // null is returned.
    template <class T> T* Find(const char* name) const {
        T* found = form->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::unique_ptr<ui::TForm5> form;
    look::THintLook saved;
};

const char* const kControls[] = {"Button1",   "Button2",   "Button3",      "Button4",
                                 "Edit1",     "Edit2",     "Edit3",        "Edit4",
                                 "ComboBox1", "CheckBox1", "ToggleSwitch1"};

TEST_F(CaptionFitTest, TheFormTheListTheMenuAndTheHintsShareTheShippedFace) {
    const QString face = look::FaceFamily();
    // QFontInfo names the family that was really matched, while QFont would only repeat the one
    // asked for; a fallback font is caught this way.
    EXPECT_EQ(QFontInfo(form->font()).family(), face);
    for (const char* name : kControls) {
        EXPECT_EQ(QFontInfo(Find<QWidget>(name)->font()).family(), face) << name;
    }
    for (const char* name : {"PopupMenu1", "Efekty1"}) {
        EXPECT_EQ(QFontInfo(Find<QMenu>(name)->font()).family(), face) << name;
    }
    look::TMyHintWindow hint;
    EXPECT_EQ(QFontInfo(hint.font()).family(), face);
    EXPECT_TRUE(QFontInfo(hint.font()).bold());
}

TEST_F(CaptionFitTest, EveryCaptionFitsTheRoomTheFormGivesIt) {
    for (const char* name : {"Button1", "Button2", "Button3", "Button4"}) {
        auto* button = Find<QPushButton>(name);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The style's contents rectangle is the button less its frame and margins, so the caption
        // is held to the space the style leaves for it.
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_LE(Width(button->font(), button->text()), room.width()) << name;
    }
    auto* check = Find<QCheckBox>("CheckBox1");
    QStyleOptionButton option;
    option.initFrom(check);
    option.text = check->text();
    const QRect checkRoom =
        check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    EXPECT_LE(Width(check->font(), check->text()), checkRoom.width());
    EXPECT_LE(QFontMetrics(check->font()).height(), check->height());

    // The switch's caption stands right of its 40-pixel track and a 6-pixel gap.
    QWidget* toggle = Find<QWidget>("ToggleSwitch1");
    // Both captions are read as properties, so each is measured whichever one the switch shows at
    // the moment.
    for (const char* caption : {"captionOn", "captionOff"}) {
        const QString text = toggle->property(caption).toString();
        EXPECT_LE(Width(toggle->font(), text), toggle->width() - 46) << caption;
    }

    // Every entry, bold as when selected, from 20 pixels in: in the closed face and in the
    // open list beside its scroll bar.
    auto* combo = Find<QComboBox>("ComboBox1");
    auto* list = qobject_cast<look::TEffectListLook*>(combo->itemDelegate());
    ASSERT_NE(list, nullptr);
    // The viewport has its real width, less the scroll bar, only once the list is open, so the
    // room is read before the list is hidden again.
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view()->window()));
    const int listRoom = combo->view()->viewport()->width() - 20;
    combo->hidePopup();
    for (int i = 0; i < combo->count(); ++i) {
        const int width = Width(Bold(combo->font()), combo->itemText(i));
        EXPECT_LE(width, list->FaceRect().width() - 20) << combo->itemText(i).toStdString();
        EXPECT_LE(width, listRoom) << combo->itemText(i).toStdString();
    }

    // Menu captions, bold and moved one pixel as when highlighted, from 30 pixels in; the
    // item that opens the sub-menu leaves room for its arrow.
    for (QMenu* menu : {Find<QMenu>("PopupMenu1"), Find<QMenu>("Efekty1")}) {
        QFont font = Bold(menu->font());
        font.setPixelSize(16);
        for (QAction* item : menu->actions()) {
            // Separators have no caption, and a hidden item has no geometry, which would make its
            // room negative.
            if (item->isSeparator() || !item->isVisible()) {
                continue;
            }
            // 31 is the 30 pixels on the left and the one-pixel move. An item 170 wide leaves 139
            // for its caption, or 129 when it opens a sub-menu.
            const int room = menu->actionGeometry(item).width() - 31 - (item->menu() ? 10 : 0);
            EXPECT_LE(Width(font, item->text()), room) << item->text().toStdString();
        }
    }

    // Each hint in the window its control asks for, from 56 pixels in.
    combo->setCurrentIndex(static_cast<int>(document::Operation::Resize)); // shows Button4
    ASSERT_TRUE(QTest::qWaitFor([&] { return Find<QWidget>("Button4")->isVisible(); }));
    const look::TMyHintWindow hint;
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Button3", "Button4"}) {
        QWidget* control = Find<QWidget>(name);
        // Clears the size the previous control asked for. Without this, the check after the move
        // could pass on a stale size although this control set none.
        look::SetHintSize(0, 0);
        QTest::mouseMove(control, QPoint(5, 5));
        ASSERT_GT(HintLook.HintWidth, 0) << name;
        EXPECT_LE(Width(hint.font(), control->toolTip()), HintLook.HintWidth - 56) << name;
        // The top of the text, shifted for the font in use, plus one line must end within the
        // height the control asked for.
        EXPECT_LE(14 + look::DesignTopShift(hint.font(), look::kHintAscent) +
                      QFontMetrics(hint.font()).height(),
                  HintLook.HintHeight)
            << name;
    }
}

// The offsets the items are laid out with put the text in their middle.
TEST_F(CaptionFitTest, TextStandsInTheMiddleOfListAndMenuItems) {
    auto* combo = Find<QComboBox>("ComboBox1");
    auto* list = qobject_cast<look::TEffectListLook*>(combo->itemDelegate());
    ASSERT_NE(list, nullptr);
    const int kontrast = static_cast<int>(document::Operation::Contrast);
    for (bool selected : {false, true}) {
        QImage entry(201, 40, QImage::Format_RGB32);
        QPainter canvas(&entry);
        canvas.setFont(combo->font());
        list->ComboBox1DrawItem(canvas, kontrast, entry.rect(), selected);
        canvas.end();
        // The copy leaves out the four pixels of frame at top and bottom and everything left of
        // the text. What is neither white nor black is then text, grey or blue.
        const auto ink = InkRows(entry.copy(20, 4, 170, 32), [](QColor c) {
            return c != QColor(Qt::white) && c != QColor(Qt::black);
        });
        // The copy began at row 4, so 4 is added to get back to rows of the whole entry: rows 8 to
        // 21 of the copy are 12 to 25 of 40, an offset of -1.
        EXPECT_LE(std::abs(OffCentre({ink.first + 4, ink.second + 4}, 40)), 1.5) << selected;
    }

    look::TMenuPainter painter(true, true);
    // With white for both backgrounds, every other colour in the unselected item below counts as
    // text.
    painter.Configure(Qt::white, Qt::white, QColor(50, 50, 50), QColor(0, 0, 200), 30, 8, 12, {},
                      look::TFontStyle::fsBold);
    QImage item(155, 40, QImage::Format_RGB32);
    QPainter canvas(&item);
    canvas.setFont(Find<QMenu>("Efekty1")->font());
    painter.PaintItem("Relief", canvas, item.rect(), false);
    canvas.end();
    EXPECT_LE(
        std::abs(OffCentre(InkRows(item, [](QColor c) { return c != QColor(Qt::white); }), 40)),
        1.5);

    look::SetHintSize(0, 0);
    look::TMyHintWindow hint;
    hint.ActivateHint(QRect(100, 100, 220, 48), "Składowa B");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hint));
    // Cuts off the 56 pixels left of the text, which leaves 164 of 220. The full height is kept,
    // so the rows need no correction.
    const QImage shown = hint.grab().toImage().copy(56, 0, 164, 48);
    // The text is told from the background by having more blue than red.
    EXPECT_LE(std::abs(OffCentre(InkRows(shown, [](QColor c) { return c.blue() > c.red(); }), 48)),
              1.5);
}

} // namespace
} // namespace tonvik::testing
