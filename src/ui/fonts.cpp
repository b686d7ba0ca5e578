#include "ui/fonts.h"

#include <QFont>
#include <QStringList>
#include <QWidget>
#include <cmath>

namespace tonvik::ui {

namespace {

void UsePixelFont(QWidget* widget) {
    QFont font = widget->font();
    if (font.pointSizeF() <= 0) {
        return;
    }
    const int pixels = static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
    font.setFamilies({font.family(), "Noto Sans", "DejaVu Sans", "Liberation Sans", "Arial"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    widget->setFont(font);
}

} // namespace

void UsePixelFonts(QWidget* root) {
    UsePixelFont(root);
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (child->testAttribute(Qt::WA_SetFont)) {
            UsePixelFont(child);
        }
    }
}

} // namespace tonvik::ui
