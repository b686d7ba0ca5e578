// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QGuiApplication>
#include <QWidget>

#include "look/effect_list.h"
#include "look/hint_control.h"
#include "look/hint_look.h"
#include "look/menu_look.h"
#include "look/resources.h"
#include "ui/form.h"

namespace tonvik::ui {

// Dresses the form: window icon, effect list, pop-up menu and hints. The menu painter is given its
// colours and frame before InstallMenuLook receives it, and the hint control is told which
// controls to watch before the mouse handlers that size their hints are installed.
void TForm5::InstallLook() {
    setWindowIcon(look::WindowIcon());
    // Lets the desktop match the window to its menu entry and icon (the Wayland app id).
    QGuiApplication::setDesktopFileName("org.tonvik.Tonvik");
    look::TEffectListLook::Install(ComboBox1);

    MenuPainter = std::make_unique<look::TMenuPainter>(true, true);
    MenuPainter->Configure(Qt::white, Qt::white, QColor(50, 50, 50), QColor(0, 0, 200), 30, 8, 12,
                           {}, look::TFontStyle::fsBold);
    MenuPainter->SetFrame(Qt::black, 1);
    look::InstallMenuLook(this, PopupMenu1, Efekty1, *MenuPainter);

    auto* hints = new look::THintControl(this);
    hints->HintHidePause = 30000;
    // The same six controls are bound in InstallHintHandlers; one added only here would be watched
    // but would never set a hint size of its own.
    for (QWidget* control : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2),
                             static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit4),
                             static_cast<QWidget*>(Button3), static_cast<QWidget*>(Button4)}) {
        hints->Watch(control);
    }
    look::SetHintColors(250, 100, 255);
    InstallHintHandlers();
}

} // namespace tonvik::ui
