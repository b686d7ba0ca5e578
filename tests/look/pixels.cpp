#include "pixels.h"

#include <QStringList>

namespace tonvik::testing {

int CountColour(const QImage& image, const QRect& area, const QColor& colour) {
    const QRect inside = area & image.rect();
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        }
    }
    return count;
}

bool AllColour(const QImage& image, const QRect& area, const QColor& colour) {
    return (area & image.rect()) == area &&
           CountColour(image, area, colour) == area.width() * area.height();
}

bool FrameIs(const QImage& image, const QRect& rect, const QColor& colour) {
    return AllColour(image, QRect(rect.left(), rect.top(), rect.width(), 1), colour) &&
           AllColour(image, QRect(rect.left(), rect.bottom(), rect.width(), 1), colour) &&
           AllColour(image, QRect(rect.left(), rect.top(), 1, rect.height()), colour) &&
           AllColour(image, QRect(rect.right(), rect.top(), 1, rect.height()), colour);
}

QString Stray(const QImage& image, const QRect& area, std::initializer_list<QColor> allowed) {
    QStringList stray;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = image.pixelColor(x, y).rgb();
            bool ok = false;
            for (const QColor& colour : allowed) {
                ok = ok || pixel == colour.rgb();
            }
            if (!ok) {
                stray.append(QString("%1,%2").arg(x).arg(y));
            }
        }
    }
    return stray.join(' ');
}

} // namespace tonvik::testing
