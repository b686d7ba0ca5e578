// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/face.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <cmath>

// The face files live in a static library: nothing else would pull them into the program.
static void InitFaceResources() {
    Q_INIT_RESOURCE(face);
}

namespace tonvik::look {

QString FaceFamily() {
    static const QString family = [] {
        InitFaceResources();
        QString name = QStringLiteral("Liberation Sans");
        for (const char* file : {":/face/regular.ttf", ":/face/bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                name = families.first();
            }
        }
        return name;
    }();
    return family;
}

int DesignTopShift(const QFont& font, double designAscent) {
    const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    const int designed = static_cast<int>(std::lround(designAscent * size));
    return std::max(0, designed - QFontMetrics(font).ascent());
}

} // namespace tonvik::look
