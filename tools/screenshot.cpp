// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Makes the README's screenshot: the window with a picture loaded through "Otwórz" and
// its pop-up menu open. The picture is the file named by TONVIK_SCREENSHOT_PICTURE, or a
// landscape painted here. Not part of the program, which reads no command line.
#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <unistd.h>

#include "ui/form.h"
#include "ui/form_services.h"

namespace {

// Answers "Otwórz" with the picture; nothing else is asked while the screenshot is made.
class TScreenshotServices : public tonvik::ui::TQtServices {
public:
    explicit TScreenshotServices(QString picture) : picture_(std::move(picture)) {}
    std::optional<QString> OpenFileName(QWidget*, const QString&, const QString&) override {
        return picture_;
    }
    void DoneBeep() override {}

private:
    QString picture_;
};

QImage Landscape() {
    QImage image(1200, 1050, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 620);
    sky.setColorAt(0, QColor(40, 70, 140));
    sky.setColorAt(0.7, QColor(250, 150, 90));
    sky.setColorAt(1, QColor(255, 210, 140));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 235, 170));
    p.drawEllipse(QPointF(820, 500), 90, 90);
    const QColor hills[] = {QColor(120, 90, 120), QColor(70, 80, 110), QColor(40, 60, 70)};
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath path(QPointF(0, 1050));
        for (int x = 0; x <= 1200; x += 40) {
            const double y = 560 + layer * 90 + 60 * std::sin(x / (170.0 - layer * 30) + layer * 2);
            path.lineTo(x, y);
        }
        path.lineTo(1200, 1050);
        p.setBrush(hills[layer]);
        p.drawPath(path);
    }
    QLinearGradient lake(0, 860, 0, 1050);
    lake.setColorAt(0, QColor(250, 170, 110));
    lake.setColorAt(1, QColor(30, 50, 90));
    p.fillRect(QRect(0, 860, 1200, 190), lake);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tonvik_screenshot OUTPUT.png\n");
        return 2;
    }
    QTemporaryDir dir;
    QString picture = qEnvironmentVariable("TONVIK_SCREENSHOT_PICTURE");
    if (picture.isEmpty()) {
        picture = dir.filePath("landscape.png");
        Landscape().save(picture);
    }
    tonvik::ui::TForm5 form(std::make_unique<TScreenshotServices>(picture),
                            "TONVIK-SCREENSHOT-" + std::to_string(getpid()));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }
    QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    if (form.Doc().Work().Empty()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(picture));
        return 1;
    }
    QTest::qWait(300);
    QImage shot = form.grab().toImage();

    // The open pop-up menu is a window of its own: paint it over the window where it stands.
    QMenu* menu = form.findChild<QMenu*>("PopupMenu1");
    const QPoint at = form.mapToGlobal(QPoint(470, 330));
    menu->popup(at);
    if (QTest::qWaitForWindowExposed(menu)) {
        menu->setActiveAction(form.findChild<QAction*>("ZapiszjakoPNG1"));
        QTest::qWait(200);
        QPainter p(&shot);
        p.drawImage(menu->pos() - form.mapToGlobal(QPoint(0, 0)), menu->grab().toImage());
    }
    menu->hide();
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
