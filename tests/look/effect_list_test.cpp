// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "look/effect_list.h"
#include "look/face.h"
#include "pixels.h"

namespace tonvik::testing {
namespace {

using look::TEffectListLook;

// Checks the look of the effect list pixel by pixel, both for single entries and for the whole
// widget. Entry calls the drawing method directly on an image, which gives exact control of the
// rectangle and the selected state; the later tests show the combo box and grab its open list and
// its closed face. Colours tell the states apart: grey text marks a plain entry, blue text in a
// black frame the selected one.
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
// The text colour of a plain entry; its value of 50 is also the lower limit in OnlyGreys.
const QColor kGrey(50, 50, 50);
const QColor kBlue(0, 0, 200);

// Blending grey 50 text into white gives equal channels between 50 and 255, for instance 152 for a
// pixel about half covered. Red canvas showing through, blue text, coloured glyph edges and a
// black frame all fail.
bool OnlyGreys(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() != c.green() || c.green() != c.blue() || c.red() < 50) {
                return false;
            }
        }
    }
    return true;
}

class EffectListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The height of 46 is that of an entry, 40, and 3 pixels above and below it; the test of
        // the closed face relies on this.
        combo.setGeometry(0, 0, 201, 46);
        // The painting tests use index 3, "Kontrast".
        combo.addItems({"Rozjaśnij/Ściemnij", "Wyostrzyj", "Negatyw", "Kontrast", "Nasycenie",
                        "Relief", "Szarość", "Rozmycie"});
        look = TEffectListLook::Install(&combo);
    }

    // Entry `index` painted alone on a red canvas, so that every pixel it leaves shows.
    QImage Entry(int index, bool selected, QRect rect = QRect(0, 0, 201, 40)) const {
        // QRect::right() is the last column inside, so adding 11 leaves 10 spare columns, and
        // likewise 10 rows, where painting outside the entry would show.
        QImage image(rect.right() + 11, rect.bottom() + 11, QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter canvas(&image);
        canvas.setFont(QFont(look::FaceFamily())); // the list's font, as the window sets it
        look->ComboBox1DrawItem(canvas, index, rect, selected);
        return image;
    }

    QComboBox combo;
    // The delegate that Install returns; the fixture only uses it and never deletes it.
    TEffectListLook* look = nullptr;
};

TEST_F(EffectListTest, PlainEntryIsGreyTextOnWhiteFromTwentyEight) {
    // A rectangle away from the origin shows up drawing that ignores its position.
    const QRect rect(5, 7, 201, 40);
    const QImage image = Entry(3, false, rect);
    // The entry covers its rectangle and nothing else.
    EXPECT_EQ(CountColour(image, image.rect(), Qt::red),
              image.width() * image.height() - rect.width() * rect.height());
    EXPECT_TRUE(OnlyGreys(image, rect)) << "white, the text colour and their blends";
    // Nothing above or left of the text's corner at (20, 8).
    EXPECT_TRUE(AllColour(image, QRect(rect.left(), rect.top(), rect.width(), 8), kWhite));
    EXPECT_TRUE(AllColour(image, QRect(rect.left(), rect.top(), 20, rect.height()), kWhite));
    // The caption's fully inked pixels, in the text colour (fewer where the rasteriser
    // smooths more, as FreeType does on Windows).
    EXPECT_GT(CountColour(image, rect.adjusted(20, 8, 0, 0), kGrey), 10);
    // Neither the frame nor the text colour of a selected entry may appear.
    EXPECT_EQ(CountColour(image, rect, kBlack), 0);
    EXPECT_EQ(CountColour(image, rect, kBlue), 0);
}

TEST_F(EffectListTest, SelectedEntryIsBoldBlueInATwoPixelFrameTwoPixelsIn) {
    const QRect rect(5, 7, 201, 40);
    const QImage image = Entry(3, true, rect);
    // Four nested rectangles, each one pixel further in: two white, then two black.
    EXPECT_TRUE(FrameIs(image, rect, kWhite));
    EXPECT_TRUE(FrameIs(image, rect.adjusted(1, 1, -1, -1), kWhite));
    EXPECT_TRUE(FrameIs(image, rect.adjusted(2, 2, -2, -2), kBlack));
    EXPECT_TRUE(FrameIs(image, rect.adjusted(3, 3, -3, -3), kBlack));
    // Inside the frame, which ends after 4 pixels, the entry stays white up to the text's corner
    // at (20, 8): 16 columns on the left and 4 rows at the top.
    EXPECT_TRUE(AllColour(image, QRect(rect.left() + 4, rect.top() + 4, 16, 32), kWhite));
    EXPECT_TRUE(AllColour(image, QRect(rect.left() + 4, rect.top() + 4, 190, 4), kWhite));
    EXPECT_GT(CountColour(image, rect.adjusted(20, 8, 0, 0), kBlue), 20);
    EXPECT_EQ(CountColour(image, rect, kGrey), 0);
    // Bold: more ink than the plain entry with the same text.
    const QImage plain = Entry(3, false, rect);
    // The area is the same for both and leaves out the 4-pixel frame, so only the weight of the
    // text makes the difference.
    EXPECT_GT(CountColour(image, rect.adjusted(20, 8, -4, -4), kBlue),
              CountColour(plain, rect.adjusted(20, 8, -4, -4), kGrey));
}

TEST_F(EffectListTest, EveryEntryIsFortyPixelsHigh) {
    QStyleOptionViewItem option;
    for (int i = 0; i < combo.count(); ++i) {
        EXPECT_EQ(look->sizeHint(option, combo.model()->index(i, 0)).height(), 40) << i;
    }
}

TEST_F(EffectListTest, OpenListFramesOnlyTheSelectedEntryAndNeverShowsTheHighlight) {
    combo.setCurrentIndex(2);
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // Compares each property with whether the entry is the selected one, so a missing frame and a
    // frame too many both fail. Entries 0 to 4 cover both selections tested, 2 and 4.
    const auto check = [&](int selected) {
        const QImage image = view->viewport()->grab().toImage();
        for (int i = 0; i < 5; ++i) {
            const QRect rect = view->visualRect(combo.model()->index(i, 0));
            EXPECT_EQ(rect.height(), 40);
            EXPECT_EQ(FrameIs(image, rect.adjusted(2, 2, -2, -2), kBlack), i == selected) << i;
            EXPECT_EQ(CountColour(image, rect, kBlue) > 0, i == selected) << i;
            EXPECT_EQ(CountColour(image, rect, kGrey) > 0, i != selected) << i;
        }
        // The style's own selection colour must not show through anywhere in the list.
        const QColor highlight = view->palette().color(QPalette::Highlight);
        EXPECT_EQ(CountColour(image, image.rect(), highlight), 0);
    };
    check(2);
    // The arrow keys move the selection, and the frame with it.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    check(4);
    combo.hidePopup();
}

TEST_F(EffectListTest, ClosedFaceIsTheCurrentEntrySelectedOnlyWithTheFocus) {
    QWidget window;
    QLineEdit other(&window);
    other.setGeometry(0, 60, 100, 25);
    // The combo box and the line edit must share a window for the focus to pass between them.
    combo.setParent(&window);
    combo.setCurrentIndex(1);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Takes the focus away from the combo box first, so that the first grab shows the face without
    // it.
    other.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.hasFocus(); }));
    const QRect face = look->FaceRect();
    EXPECT_EQ(face.topLeft(), QPoint(3, 3));
    EXPECT_EQ(face.height(), 40);

    QImage image = combo.grab().toImage();
    EXPECT_FALSE(FrameIs(image, face.adjusted(2, 2, -2, -2), kBlack));
    EXPECT_TRUE(AllColour(image, QRect(face.left(), face.top(), 20, face.height()), kWhite));
    EXPECT_GT(CountColour(image, face.adjusted(20, 8, 0, 0), kGrey), 20);

    combo.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo.hasFocus(); }));
    image = combo.grab().toImage();
    EXPECT_TRUE(FrameIs(image, face.adjusted(2, 2, -2, -2), kBlack));
    EXPECT_TRUE(FrameIs(image, face.adjusted(3, 3, -3, -3), kBlack));
    EXPECT_TRUE(FrameIs(image, face.adjusted(1, 1, -1, -1), kWhite));
    EXPECT_GT(CountColour(image, face.adjusted(20, 8, 0, 0), kBlue), 20);
    // The window is a local and deletes its children when it goes. The combo box is a member of
    // the fixture and has to be taken out before that.
    combo.setParent(nullptr);
}

} // namespace
} // namespace tonvik::testing
