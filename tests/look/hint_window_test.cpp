// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include "look/hint_look.h"
#include "look/hint_window.h"
#include "look/resources.h"
#include "pixels.h"

namespace tonvik::testing {
namespace {

using look::HintLook;
using look::TMyHintWindow;

// Expected colour of gradient band `row`: green falls by one a band from 254, so band 47 has green
// 207. It stays a valid colour up to band 254.
QColor Band(int row) {
    return QColor(250, 254 - row, 100);
}

// HintLook is shared by the whole process, so each test saves it and puts it back. Without that, a
// size or shift set in one test would reach the next.
class HintWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = HintLook;
        // Band repeats the 250 and the 100 as its red and blue, so change them together.
        look::SetHintColors(250, 100, 255);
        look::SetHintShift(0);
        // With 0 by 0 the window is expected to take the size of the rectangle it is given;
        // another size replaces it.
        look::SetHintSize(0, 0);
    }
    void TearDown() override { HintLook = saved; }

    // Shows the hint at `rect` and waits until it has painted at `size`.
    QImage Show(TMyHintWindow& window, const QRect& rect, const QString& text, QSize size) {
        window.ActivateHint(rect, text);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The new size may arrive after exposure, so events are processed for up to two seconds. A
        // timeout is recorded but does not stop the test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.size() == size; }, 2000))
            << window.width() << "x" << window.height();
        return window.grab().toImage();
    }

    look::THintLook saved;
};

TEST_F(HintWindowTest, RectangleIs220By80MovedLeftByTheShift) {
    TMyHintWindow window;
    EXPECT_EQ(window.CalcHintRect(1920, "Składowa B"), QRect(0, 0, 220, 80));
    look::SetHintShift(100);
    // The length of the text plays no part: 300 letters still give 220 by 80, and only the left
    // edge moves.
    EXPECT_EQ(window.CalcHintRect(1920, QString(300, 'x')), QRect(-100, 0, 220, 80));
}

TEST_F(HintWindowTest, PaintsTheGradientLogoAndText) {
    TMyHintWindow window;
    const QImage image = Show(window, QRect(200, 150, 220, 80), "Składowa B", QSize(220, 80));
    ASSERT_EQ(image.size(), QSize(220, 80));
    // Both edge columns are clear of the logo and the text. With 80 rows a band is (80 + 255) /
    // 256 = 1 row high, so row and band are the same.
    for (int row : {0, 1, 7, 47, 79}) {
        EXPECT_EQ(image.pixelColor(219, row), Band(row)) << row;
        EXPECT_EQ(image.pixelColor(0, row), Band(row)) << row;
    }
    // The logo's black corners drop out; the gradient shows through them, with no dark
    // rim where the logo meets it.
    EXPECT_EQ(image.pixelColor(8, 8), Band(8));
    EXPECT_EQ(image.pixelColor(39, 39), Band(39));
    EXPECT_EQ(image.pixelColor(8, 39), Band(39));
    for (int y = 8; y < 40; ++y) {
        for (int x = 8; x < 40; ++x) {
            const QColor c = image.pixelColor(x, y);
            // The gradient itself sums to at least 250 + 215 + 100 = 565 in these rows, so a lower
            // sum than 250 means leftover black.
            EXPECT_GE(c.red() + c.green() + c.blue(), 250) << x << "," << y;
        }
    }
    EXPECT_NE(image.pixelColor(24, 14), Band(14)) << "the logo's blue square";
    // Bold blue text from (56, 14), nothing of it above or left of that corner.
    EXPECT_GT(CountColour(image, QRect(56, 14, 164, 30), QColor(0, 0, 230)), 20);
    // Columns 40 to 55 are the gap between the logo's last column, 39, and the text.
    EXPECT_EQ(CountColour(image, QRect(40, 0, 16, 80), QColor(0, 0, 230)), 0);
    EXPECT_EQ(CountColour(image, QRect(0, 0, 220, 14), QColor(0, 0, 230)), 0);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 200 / 255.0);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.Caption(), "Składowa B");
    window.hide();
}

TEST_F(HintWindowTest, TakesTheSizeAskedForAndKeepsItsPlace) {
    look::SetHintSize(500, 48);
    TMyHintWindow window;
    const QImage image =
        Show(window, QRect(50, 100, 220, 80),
             "Składowa R lub Rozmiar X lub rozmiar wczytanej ikony", QSize(500, 48));
    EXPECT_EQ(window.pos(), QPoint(50, 100));
    EXPECT_EQ(image.pixelColor(499, 47), Band(47));
    // 254 - 47 = 207, written out so that the check does not rest on Band alone.
    EXPECT_EQ(image.pixelColor(499, 47).green(), 207);
    window.hide();
}

TEST_F(HintWindowTest, LongTextIsCutAtTheRightEdgeNotWrapped) {
    look::SetHintSize(170, 48);
    TMyHintWindow window;
    const QImage image =
        Show(window, QRect(50, 100, 220, 80), QString(60, QChar('W')), QSize(170, 48));
    // Ink in the last twenty columns shows that the text runs on to the edge rather than stopping
    // short.
    EXPECT_GT(CountColour(image, QRect(150, 14, 20, 20), QColor(0, 0, 230)), 0);
    EXPECT_EQ(CountColour(image, QRect(56, 34, 114, 14), QColor(0, 0, 230)), 0) << "no second line";
    window.hide();
}

TEST_F(HintWindowTest, TallWindowsUseTallerBands) {
    look::SetHintSize(100, 600);
    TMyHintWindow window;
    const QImage image = Show(window, QRect(0, 0, 220, 80), "x", QSize(100, 600));
    // (600 + 255) / 256 = 3 rows a band.
    for (int row : {0, 2, 3, 299, 599}) {
        EXPECT_EQ(image.pixelColor(99, row), Band(row / 3)) << row;
    }
    window.hide();
}

TEST(LogoTest, IsA32By32BitmapOfTwentyFourBitsOnBlackCorners) {
    QFile file(":/TONRC");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A BMP's file header (14 bytes) and info header (40) make 54, so reading byte 28, the bit
    // depth, stays in range.
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);
    const QImage logo = look::Logo();
    ASSERT_EQ(logo.size(), QSize(32, 32));
    for (QPoint corner : {QPoint(0, 31), QPoint(0, 0), QPoint(31, 0), QPoint(31, 31)}) {
        EXPECT_EQ(logo.pixelColor(corner), QColor(0, 0, 0)) << corner.x() << "," << corner.y();
    }
    EXPECT_GT(CountColour(logo, logo.rect(), QColor(255, 255, 255)), 50) << "the white disc";
}

TEST(WindowIconTest, HasNineSizesOfThirtyTwoBits) {
    const QIcon icon = look::WindowIcon();
    for (int size : {256, 128, 96, 72, 64, 48, 32, 24, 16}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage image(QString(":/icons/tonvik-%1.png").arg(size));
        // A missing resource loads as a null image, which fails here on its size.
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_TRUE(image.hasAlphaChannel()) << size;
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corners" << size;
    }
}

} // namespace
} // namespace tonvik::testing
