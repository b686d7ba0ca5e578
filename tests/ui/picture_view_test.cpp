// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QColorSpace>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>

#include "ui/bitmap_image.h"
#include "ui/picture_view.h"

namespace tonvik::testing {
namespace {

using ui::FitRect;

TEST(FitRectTest, StretchedFillsTheViewProportionalKeepsTheAspectFromTheTopLeft) {
    const QSize view(800, 700);
    struct Row {
        QSize picture;
        bool proportional;
        QRect expected;
    };
    const Row rows[] = {
        {{6000, 4000}, false, {0, 0, 800, 700}},
        {{6000, 4000}, true, {0, 0, 800, 533}},
        {{400, 1000}, true, {0, 0, 280, 700}},
        {{64, 48}, true, {0, 0, 800, 600}}, // small pictures are enlarged too
        {{100, 100}, true, {0, 0, 700, 700}},
        {{1000, 900}, true, {0, 0, 777, 700}}, // wider, but too tall at full width
        {{1, 1}, false, {0, 0, 800, 700}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FitRect(row.picture, view, row.proportional), row.expected)
            << row.picture.width() << "x" << row.picture.height();
    }
}

TEST(ToQImageTest, EveryPixelFormatGivesTheSameColoursInAnOpaqueImage) {
    TBitmap bmp;
    bmp.Allocate(3, 2, PixelFormat::pf32bit);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            bmp.SetPixel(x, y, RGBColor(x * 80, y * 200, 17));
            bmp.ScanLine(y)[4 * x + 3] = static_cast<std::uint8_t>(x * 60); // not an alpha
        }
    }
    const QImage from32 = ui::ToQImage(bmp);
    ASSERT_EQ(from32.format(), QImage::Format_RGB32);
    EXPECT_EQ(from32.pixel(2, 1), qRgb(160, 200, 17));
    EXPECT_EQ(qAlpha(from32.pixel(0, 0)), 255);
    EXPECT_NE(static_cast<const void*>(from32.constBits()),
              static_cast<const void*>(bmp.ScanLine(0)));

    for (PixelFormat pf : {PixelFormat::pf24bit, PixelFormat::pf8bit}) {
        TBitmap other;
        other.Assign(bmp);
        if (pf == PixelFormat::pf8bit) {
            other.Allocate(3, 2, PixelFormat::pf8bit);
            other.Palette() = {RGBQuad{1, 2, 3, 0}, RGBQuad{200, 100, 50, 0}};
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 3; ++x) {
                    other.ScanLine(y)[x] = static_cast<std::uint8_t>((x + y) & 1);
                }
            }
            const QImage image = ui::ToQImage(other);
            EXPECT_EQ(image.pixel(0, 0), qRgb(3, 2, 1));
            EXPECT_EQ(image.pixel(1, 0), qRgb(50, 100, 200));
            continue;
        }
        other.SetPixelFormat(pf);
        EXPECT_EQ(ui::ToQImage(other), from32);
    }
    EXPECT_TRUE(ui::ToQImage(TBitmap()).isNull());
}

TEST(PictureViewTest, PaintingScalesOnlyWhenThePictureOrTheModeChanges) {
    ui::TPictureView view;
    view.resize(800, 700);
    TBitmap bmp;
    bmp.Allocate(300, 200, PixelFormat::pf32bit);
    view.Assign(bmp);
    view.grab();
    view.grab();
    EXPECT_EQ(view.ScaleCount(), 1);
    view.SetProportional(true);
    view.grab();
    view.grab();
    EXPECT_EQ(view.ScaleCount(), 2);
    view.Assign(bmp);
    view.grab();
    EXPECT_EQ(view.ScaleCount(), 3);
}

// A picture of one-pixel squares, shown at exactly the screen pixels it has, comes out
// unchanged: enlarged by the window system after being scaled for the view's own size, it
// would be smeared. ctest runs this also at 150 and 200 % (QT_SCALE_FACTOR).
TEST(PictureViewTest, ThePictureIsScaledToTheScreensOwnPixels) {
    ui::TPictureView view;
    view.resize(200, 100);
    const qreal ratio = view.devicePixelRatioF();
    const int width = qRound(200 * ratio);
    const int height = qRound(100 * ratio);
    TBitmap bmp;
    bmp.Allocate(width, height, PixelFormat::pf32bit);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t v = (x + y) % 2 != 0 ? 255 : 0;
            bmp.SetPixel(x, y, RGBColor(v, static_cast<std::uint8_t>(x), 40));
        }
    }
    view.Assign(bmp);
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(width, height)) << "at " << ratio;
    EXPECT_EQ(shown, view.Picture().convertToFormat(QImage::Format_RGB32)) << "at " << ratio;
}

// A Display P3 photo: its red is redder than sRGB can say with the same numbers, so the
// view shows it converted; the stored values stay as they were.
TEST(PictureViewTest, WideGamutProfileIsShownInItsIntendedColours) {
    TBitmap bmp;
    bmp.Allocate(1, 1, PixelFormat::pf32bit);
    bmp.SetPixel(0, 0, RGBColor(200, 60, 60));
    const QByteArray p3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    const QByteArray srgb = QColorSpace(QColorSpace::SRgb).iccProfile();
    ui::TPictureView view;
    for (const QByteArray& profile : {QByteArray(), srgb, p3}) {
        view.Assign(bmp, std::vector<std::uint8_t>(profile.begin(), profile.end()));
        const QRgb shown = view.Picture().pixel(0, 0);
        if (profile == p3) {
            EXPECT_GT(qRed(shown), 205);
            EXPECT_LT(qGreen(shown), 55);
        } else {
            EXPECT_EQ(shown, qRgb(200, 60, 60));
        }
    }
    EXPECT_EQ(bmp.GetPixel(0, 0), RGBColor(200, 60, 60));
}

// A grey profile with a linear tone curve: applied to the colour picture it would lighten
// every channel's middle tones.
QByteArray LinearGreyProfile() {
    QByteArray p(128 + 4 + 2 * 12 + 20 + 16, '\0');
    const auto put32 = [&p](int at, quint32 v) { qToBigEndian(v, p.data() + at); };
    const auto putTag = [&p](int at, const char* tag) { std::memcpy(p.data() + at, tag, 4); };
    put32(0, static_cast<quint32>(p.size()));
    put32(8, 0x02100000);
    putTag(12, "mntr");
    putTag(16, "GRAY");
    putTag(20, "XYZ ");
    putTag(36, "acsp");
    put32(68, 0x0000F6D6); // D50
    put32(72, 0x00010000);
    put32(76, 0x0000D32D);
    put32(128, 2);
    putTag(132, "wtpt");
    put32(136, 156);
    put32(140, 20);
    putTag(144, "kTRC");
    put32(148, 176);
    put32(152, 14);
    putTag(156, "XYZ ");
    put32(164, 0x0000F6D6);
    put32(168, 0x00010000);
    put32(172, 0x0000D32D);
    putTag(176, "curv");
    put32(184, 1);
    p[188] = 1; // gamma 1.0
    return p;
}

// The view converts only from an RGB profile: a grey one describes other pixels than the
// colour ones shown, which are then shown as stored.
TEST(PictureViewTest, AGreyProfileIsNotAppliedToAColourPicture) {
    TBitmap bmp;
    bmp.Allocate(1, 1, PixelFormat::pf32bit);
    bmp.SetPixel(0, 0, RGBColor(100, 60, 180));
    const QByteArray grey = LinearGreyProfile();
    ui::TPictureView view;
    view.Assign(bmp, std::vector<std::uint8_t>(grey.begin(), grey.end()));
    EXPECT_EQ(view.Picture().pixel(0, 0), qRgb(100, 60, 180));
}

} // namespace
} // namespace tonvik::testing
