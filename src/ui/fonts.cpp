// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/fonts.h"

#include <QApplication>
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <cmath>

#include "look/face.h"

namespace tonvik::ui {

namespace {

// Converts point sizes to pixels, so 12 points give 12 * 96 / 72 = 16. The root goes first,
// because the application then takes over its converted font.
void UsePixelFont(QWidget* widget) {
    QFont font = widget->font();
    // Qt reports -1 for a font sized in pixels, so a converted one is left alone.
    if (font.pointSizeF() <= 0) {
        return;
    }
    const int pixels = static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
    font.setFamilies({look::FaceFamily()});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    widget->setFont(font);
}

} // namespace

void UsePixelFonts(QWidget* root) {
    UsePixelFont(root);
    QApplication::setFont(root->font());
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (child->testAttribute(Qt::WA_SetFont)) {
            UsePixelFont(child);
        }
    }
}

} // namespace tonvik::ui
