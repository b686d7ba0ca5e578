// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "look/face.h"
#include "look/menu_look.h"
#include "look/menu_painter.h"
#include "pixels.h"

namespace tonvik::testing {
namespace {

using look::TFontStyle;
using look::TMenuPainter;

// Shared by WindowPainter and the pixel counts: grey is the plain caption, blue the highlighted
// one. The tests tell the two states apart by them, so they must stay different.
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGrey(50, 50, 50);
const QColor kBlue(0, 0, 200);

// The painter as the window sets it up.
TMenuPainter WindowPainter(look::TFontStyles selectedStyle = TFontStyle::fsBold) {
    // The flags turn on the highlighted item's frame and its one-pixel caption shift; with both
    // false neither appears. The 30 and 8 passed below are the caption's distance from the item's
    // left and top.
    TMenuPainter painter(true, true);
    painter.Configure(Qt::white, Qt::white, kGrey, kBlue, 30, 8, 12, {}, selectedStyle);
    painter.SetFrame(Qt::black, 1);
    return painter;
}

QImage Paint(const std::function<void(QPainter&, const QRect&)>& paint, QRect rect) {
    // right() and bottom() are the last pixels inside, so + 6 leaves five spare ones beyond them.
    // For QRect(3, 4, 170, 40) the image is 178 by 49.
    QImage image(rect.right() + 6, rect.bottom() + 6, QImage::Format_RGB32);
    // Red is used by no painter here, so whatever is still red was not painted.
    image.fill(Qt::red);
    QPainter canvas(&image);
    canvas.setFont(QFont(look::FaceFamily())); // the menu's font, as the window sets it
    paint(canvas, rect);
    return image;
}

// The default rectangle starts away from 0, 0, so an item painted at the image's origin instead of
// at its rectangle would show.
QImage Item(const TMenuPainter& painter, bool selected, QRect rect = QRect(3, 4, 170, 40)) {
    return Paint([&](QPainter& canvas,
                     const QRect& r) { painter.PaintItem("Info Zmiany", canvas, r, selected); },
                 rect);
}

// The smallest rectangle holding every pixel that is not `background`.
QRect Ink(const QImage& image, const QRect& area, const QColor& background) {
    // Uniting a null rectangle with a pixel gives that pixel, so the first hit starts the box. If
    // nothing differs from the background, the result stays null.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != background) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

TEST(MenuPainterTest, PlainItemIsGreyCaptionOnWhiteFromThirtyEight) {
    const QRect rect(3, 4, 170, 40);
    const QImage image = Item(WindowPainter(), false, rect);
    // The item must fill its rectangle and nothing more: 178 * 49 - 170 * 40 = 1922 pixels stay
    // red.
    EXPECT_EQ(CountColour(image, image.rect(), Qt::red), image.width() * image.height() - 170 * 40);
    const QRect ink = Ink(image, rect, kWhite);
    // A glyph may start slightly right of the point it is drawn from, hence a range of 30 to 32
    // for the left edge.
    EXPECT_GE(ink.left(), rect.left() + 30);
    EXPECT_GE(ink.top(), rect.top() + 8);
    EXPECT_LE(ink.left(), rect.left() + 32);
    EXPECT_GT(CountColour(image, rect, kGrey), 20);
    EXPECT_EQ(CountColour(image, rect, kBlack), 0);
}

TEST(MenuPainterTest, HighlightedItemHasTwoOutlinesAndBoldBlueCaption) {
    const QRect rect(3, 4, 170, 40);
    const QImage image = Item(WindowPainter(), true, rect);
    EXPECT_TRUE(FrameIs(image, rect, kBlack));
    EXPECT_TRUE(FrameIs(image, rect.adjusted(1, 1, -1, -1), kBlack));
    // The third ring must be background again, which fixes the outline at exactly two pixels.
    EXPECT_TRUE(FrameIs(image, rect.adjusted(2, 2, -2, -2), kWhite));
    // The two outline rings are cut off first, or they would count as ink and the box would be the
    // whole item.
    const QRect ink = Ink(image, rect.adjusted(2, 2, -2, -2), kWhite);
    // One more than the plain item's 30, and below it one more than its 8: the highlighted caption
    // is shifted.
    EXPECT_GE(ink.left(), rect.left() + 31);
    EXPECT_GE(ink.top(), rect.top() + 9);
    EXPECT_GT(CountColour(image, rect, kBlue), 20);
    EXPECT_EQ(CountColour(image, rect, kGrey), 0);
    // Both items have the same caption, so more solid pixels mean heavier strokes.
    EXPECT_GT(CountColour(image, rect, kBlue),
              CountColour(Item(WindowPainter(), false), rect, kGrey));
}

TEST(MenuPainterTest, HighlightedCaptionMovesOnePixelRightAndDown) {
    const QRect rect(0, 0, 170, 40);
    // No bold for the selected item: the glyphs then have the same shape in both states, and their
    // boxes can be compared exactly.
    const TMenuPainter painter = WindowPainter(look::TFontStyles{});
    const QRect plain = Ink(Item(painter, false, rect), rect, kWhite);
    const QRect selected = Ink(Item(painter, true, rect), rect.adjusted(2, 2, -2, -2), kWhite);
    EXPECT_EQ(selected, plain.translated(1, 1));
}

TEST(MenuPainterTest, WithoutFrameOrShiftOnlyColoursChange) {
    TMenuPainter painter(false, false);
    painter.Configure(Qt::white, QColor(200, 220, 240), kGrey, kBlue, 30, 8, 12, {}, {});
    painter.SetFrame(Qt::black, 1);
    const QRect rect(0, 0, 170, 40);
    const QImage image = Item(painter, true, rect);
    // SetFrame was called, yet the outer ring has the highlight's background colour: the
    // constructor's flag decides whether a frame is drawn.
    EXPECT_TRUE(FrameIs(image, rect, QColor(200, 220, 240)));
    // Each box is measured against its own background, so equal boxes mean the caption did not
    // move.
    EXPECT_EQ(Ink(image, rect, QColor(200, 220, 240)),
              Ink(Item(painter, false, rect), rect, kWhite));
}

TEST(MenuPainterTest, SeparatorIsABlackLineFourBelowTheTopTwentyInFromEachSide) {
    const TMenuPainter painter = WindowPainter();
    for (bool selected : {false, true}) {
        const QRect rect(3, 4, 170, 10);
        const QImage image =
            Paint([&](QPainter& canvas,
                      const QRect& r) { look::N1DrawItem(painter, canvas, r, selected); },
                  rect);
        // The line runs from x = 23 to 152 at y = 8: 170 - 2 * 20 = 130 pixels.
        EXPECT_TRUE(AllColour(image, QRect(3 + 20, 4 + 4, 130, 1), kBlack));
        EXPECT_EQ(CountColour(image, rect, kBlack), 130) << "the last point is not drawn";
        EXPECT_EQ(CountColour(image, rect, kWhite), 170 * 10 - 130);
    }
}

// Two real menus with the look installed. addMenu does not take ownership of `sub`, so both can be
// members; `popup` is declared last and is destroyed first, before the sub-menu, owner and painter
// it was set up with.
class MenuLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests address items by index: 0 to 3 are these captions, with 3 hidden, 4 is the
        // separator, 5 "Zastosuj" and 6 the sub-menu.
        for (const char* caption :
             {"Zapisz jako JPEG", "Zapisz jako PNG", "Zapisz jako BMP", "Zapisz jako ICO"}) {
            popup.addAction(caption);
        }
        popup.actions().last()->setVisible(false);
        popup.addSeparator();
        popup.addAction("Zastosuj");
        popup.addMenu(&sub);
        sub.setTitle("Efekty (Niektóre)");
        sub.addAction("Wyostrzyj");
        sub.addAction("Odbicie Poziom");
        look::InstallMenuLook(&owner, &popup, &sub, painter);
    }

    QImage Open(QMenu& menu, QAction* active) {
        // popup() returns at once, where exec() would block until the menu closed.
        menu.popup(QPoint(20, 20));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
        menu.setActiveAction(active);
        return menu.grab().toImage();
    }

    TMenuPainter painter = WindowPainter();
    QObject owner;
    QMenu sub;
    QMenu popup;
};

TEST_F(MenuLookTest, ItemsTakeTheirFixedSizesAndTheHiddenOneNone) {
    const QList<QAction*> items = popup.actions();
    for (int i : {0, 1, 2, 5, 6}) {
        EXPECT_EQ(popup.actionGeometry(items[i]).size(), QSize(170, 40)) << i;
    }
    EXPECT_TRUE(popup.actionGeometry(items[3]).isEmpty());
    EXPECT_EQ(popup.actionGeometry(items[4]).size(), QSize(170, 10));
    // bottom() is the last row inside the item, so + 1 is the next one: the hidden item leaves no
    // gap between item 2 and the separator.
    EXPECT_EQ(popup.actionGeometry(items[4]).top(), popup.actionGeometry(items[2]).bottom() + 1);
    for (QAction* item : sub.actions()) {
        EXPECT_EQ(sub.actionGeometry(item).size(), QSize(155, 40));
    }
}

TEST_F(MenuLookTest, OpenMenuHighlightsOnlyTheActiveItem) {
    const QList<QAction*> items = popup.actions();
    const QImage image = Open(popup, items[5]);
    for (int i : {0, 1, 2, 5, 6}) {
        const QRect rect = popup.actionGeometry(items[i]);
        const bool active = i == 5;
        EXPECT_EQ(FrameIs(image, rect, kBlack), active) << i;
        EXPECT_EQ(CountColour(image, rect, kBlue) > 0, active) << i;
        EXPECT_EQ(CountColour(image, rect, kGrey) > 0, !active) << i;
        // The sub-menu's item is painted like the rest; only its arrow is added.
        EXPECT_TRUE(AllColour(image, QRect(rect.left() + 2, rect.top() + 2, 28, 36), kWhite)) << i;
    }
    const QRect separator = popup.actionGeometry(items[4]);
    // The same 130 pixels as when the separator is painted alone, so the menu adds no black of its
    // own there.
    EXPECT_EQ(CountColour(image, separator, kBlack), 130);
    const QColor highlight = popup.palette().color(QPalette::Highlight);
    // None of the palette's highlight colour may appear, which would mean the style had painted
    // its own selection as well.
    EXPECT_EQ(CountColour(image, image.rect(), highlight), 0);
    popup.hide();
}

TEST_F(MenuLookTest, SubMenuItemsArePaintedTheSameWay) {
    // The sub-menu is opened by itself, not through its parent, with the second item active and
    // the first left plain for comparison.
    const QImage image = Open(sub, sub.actions()[1]);
    const QRect active = sub.actionGeometry(sub.actions()[1]);
    EXPECT_TRUE(FrameIs(image, active, kBlack));
    EXPECT_TRUE(FrameIs(image, active.adjusted(1, 1, -1, -1), kBlack));
    EXPECT_GT(CountColour(image, active, kBlue), 20);
    EXPECT_GT(CountColour(image, sub.actionGeometry(sub.actions()[0]), kGrey), 20);
    sub.hide();
}

} // namespace
} // namespace tonvik::testing
