// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Paints the program's artwork: the window icon in nine sizes (32-bit PNG with alpha) and
// the 32 x 32 logo of the hint window (24-bit BMP on black). Built and run by
// scripts/make_artwork.sh; the files it writes are kept in resources/.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cstdio>

namespace {

const QColor kBlue(30, 90, 200);
const QColor kPetalBlue(20, 70, 180);

// One petal pointing up from the centre: a leaf of two arcs meeting at both ends.
QPainterPath Petal(qreal length, qreal width) {
    QPainterPath path(QPointF(0, 0));
    path.cubicTo(QPointF(-width, -length * 0.30), QPointF(-width * 0.7, -length * 0.85),
                 QPointF(0, -length));
    path.cubicTo(QPointF(width * 0.7, -length * 0.85), QPointF(width, -length * 0.30),
                 QPointF(0, 0));
    return path;
}

// The emblem: a blue rounded square, a white disc in its middle, three blue petals.
// `hardEdge`: the square's outline is not smoothed, so that no pixel of it is a blend
// of blue and what lies outside (the logo's black, which must drop out whole).
void PaintEmblem(QPainter& p, int size, bool hardEdge = false) {
    const qreal s = size;
    p.setRenderHint(QPainter::Antialiasing, !hardEdge);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.22, s * 0.22);
    p.setRenderHint(QPainter::Antialiasing);

    const QPointF centre(s / 2, s / 2);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, s * 0.36, s * 0.36);

    p.setBrush(kPetalBlue);
    const QPainterPath petal = Petal(s * 0.30, s * 0.13);
    for (int i = 0; i < 3; ++i) {
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.rotate(i * 120.0);
        p.drawPath(t.map(petal));
    }
    p.drawEllipse(centre, s * 0.045, s * 0.045);
}

QImage Icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    PaintEmblem(p, size);
    return image;
}

// The logo stands on pure black, which the hint window leaves out when it draws it.
QImage Logo() {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        PaintEmblem(p, 32, true);
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

bool Save(const QImage& image, const QString& path) {
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_artwork RESOURCES_DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    for (int size : {256, 128, 96, 72, 64, 48, 32, 24, 16}) {
        ok = Save(Icon(size), QString("%1/icons/tonvik-%2.png").arg(dir).arg(size)) && ok;
    }
    ok = Save(Logo(), dir + "/tonrc.bmp") && ok;
    return ok ? 0 : 1;
}
