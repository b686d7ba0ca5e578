// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QColorSpace>
#include <QImage>
#include <QPalette>

#include "form_fixture.h"

namespace tonvik::testing {
namespace {

// The view is 800 x 700 at (8, 8); with the picture stretched, its left half shows the
// picture's left half.
constexpr QPoint kLeft(8 + 200, 8 + 350);
constexpr QPoint kRight(8 + 600, 8 + 350);

class FormTransparencyTest : public FormTest {
protected:
    QColor ShownAt(QPoint at) const { return form->grab().toImage().pixelColor(at); }
    QColor FormColour() const { return form->palette().color(QPalette::Window); }
};

// Left half transparent (in each of the ways a PNG file can say so), right half red.
QImage HalfTransparent(QImage::Format format) {
    QImage image(8, 4, format);
    if (format == QImage::Format_Indexed8) {
        image.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 0, 0)});
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                image.setPixel(x, y, x < 4 ? 0 : 1);
            }
        }
        return image;
    }
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            image.setPixel(x, y, x < 4 ? qRgba(0, 0, 0, 0) : qRgb(255, 0, 0));
        }
    }
    return image;
}

TEST_F(FormTransparencyTest, APngShowsItsTransparencyOverTheFormUntilTheFirstOperation) {
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_Indexed8}) {
        SCOPED_TRACE(format);
        Open(WritePicture(dir, "half.png", HalfTransparent(format)));
        EXPECT_EQ(ShownAt(kLeft), FormColour());
        EXPECT_EQ(ShownAt(kRight), QColor(255, 0, 0));

        Action("Negatyw2")->trigger();
        EXPECT_NE(ShownAt(kLeft), FormColour()) << "after an operation the view is opaque";
        EXPECT_EQ(ShownAt(kRight), QColor(0, 255, 255));

        // Taking the operation back shows the file as it was opened; putting it back, not.
        Action("Cofnij1")->trigger();
        EXPECT_EQ(ShownAt(kLeft), FormColour());
        EXPECT_EQ(ShownAt(kRight), QColor(255, 0, 0));
        Action("Ponow1")->trigger();
        EXPECT_NE(ShownAt(kLeft), FormColour());
        EXPECT_EQ(ShownAt(kRight), QColor(0, 255, 255));
    }
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

// A PNG with a profile other than sRGB is shown in sRGB from the start, with its
// transparency as without it; the first operation changes no colour it keeps.
TEST_F(FormTransparencyTest, AProfiledPngWithTransparencyIsShownConverted) {
    const QRgb colour = qRgb(100, 150, 200);
    QImage opaque(8, 4, QImage::Format_RGB32);
    opaque.fill(colour);
    opaque.setColorSpace(QColorSpace::AdobeRgb);
    Open(WritePicture(dir, "opaque.png", opaque));
    const QColor converted = ShownAt(kRight);
    EXPECT_NE(converted, QColor(colour)) << "shown in sRGB";

    QImage half = HalfTransparent(QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 4; x < 8; ++x) {
            half.setPixel(x, y, colour);
        }
    }
    half.setColorSpace(QColorSpace::AdobeRgb);
    Open(WritePicture(dir, "half.png", half));
    ASSERT_FALSE(form->Doc().Metadata().icc.empty());
    EXPECT_EQ(ShownAt(kLeft), FormColour());
    EXPECT_EQ(ShownAt(kRight), converted);

    Action("OdbiciePion1")->trigger();
    EXPECT_EQ(form->Doc().Log().Text(), "\nOdbicie pion");
    EXPECT_EQ(ShownAt(kRight), converted) << "the colours do not jump";
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

// A PNG the program saved marks black transparent: opened again, black shows the form.
TEST_F(FormTransparencyTest, TheProgramsOwnPngComesBackWithBlackTransparent) {
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int y = 0; y < 4; ++y) {
        for (int x = 4; x < 8; ++x) {
            picture.setPixel(x, y, qRgb(0, 0, 1));
        }
    }
    Open(WritePicture(dir, "source.bmp", picture));
    EXPECT_EQ(ShownAt(kLeft), QColor(0, 0, 0)) << "a BMP has no transparency";
    rec->saveAnswers.push_back(QString::fromStdString(dir.File("saved")));
    Action("ZapiszjakoPNG1")->trigger();
    Open(dir.File("saved.png"));
    EXPECT_EQ(ShownAt(kLeft), FormColour());
    EXPECT_EQ(ShownAt(kRight), QColor(0, 0, 1));
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

} // namespace
} // namespace tonvik::testing
