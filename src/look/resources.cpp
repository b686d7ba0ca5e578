// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/resources.h"

// The resources live in a static library: nothing else would pull them into the program.
static void InitResources() {
    Q_INIT_RESOURCE(tonvik);
}

namespace tonvik::look {

QIcon WindowIcon() {
    InitResources();
    QIcon icon;
    for (int size : {256, 128, 96, 72, 64, 48, 32, 24, 16}) {
        icon.addFile(QString(":/icons/tonvik-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QImage Logo() {
    InitResources();
    return QImage(":/TONRC", "BMP");
}

} // namespace tonvik::look
