// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "ui/form.h"

namespace tonvik::ui {

// Ties the buttons, the switch, the effect list and the menu actions to the form's handlers.
// Guarded wraps each handler in a lambda without parameters, so Qt drops the checked flag or index
// that a signal carries. The lambda runs the handler inside Protect, which keeps an exception from
// escaping into Qt's event loop.
void TForm5::ConnectHandlers() {
    connect(Button1, &QPushButton::clicked, this, Guarded(&TForm5::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(&TForm5::Button2Click));
    connect(Button3, &QPushButton::clicked, this, Guarded(&TForm5::Button3Click));
    connect(Button4, &QPushButton::clicked, this, Guarded(&TForm5::Button4Click));
    connect(ToggleSwitch1, &TToggleSwitch::clicked, this, Guarded(&TForm5::ToggleSwitch1Click));
    // Changes the user makes; the sub-menu sets the entry with this signal blocked.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, Guarded(&TForm5::ComboBox1Change));

    // The action pointers are copied here, so setupUi must have created the actions before. The
    // shared signature lets one loop connect them all.
    const std::pair<QAction*, void (TForm5::*)()> actions[] = {
        {ZapiszjakoJPEG1, &TForm5::ZapiszjakoJPEG1Click},
        {ZapiszjakoPNG1, &TForm5::ZapiszjakoPNG1Click},
        {ZapiszjakoBMP1, &TForm5::ZapiszjakoBMP1Click},
        {ZapiszjakoICO1, &TForm5::ZapiszjakoICO1Click},
        {Wyostrzyj1, &TForm5::Wyostrzyj1Click},
        {Zastosuj1, &TForm5::Zastosuj1Click},
        {InfoZmiany1, &TForm5::InfoZmiany1Click},
        {Wyostrzyj2, &TForm5::Wyostrzyj2Click},
        {Negatyw2, &TForm5::Negatyw2Click},
        {Relief2, &TForm5::Relief2Click},
        {Szaro2, &TForm5::Szaro2Click},
        {Rozmycie2, &TForm5::Rozmycie2Click},
        {ObrtPrawo1, &TForm5::ObrtPrawo1Click},
        {ObrtLewo1, &TForm5::ObrtLewo1Click},
        {OdbiciePion1, &TForm5::OdbiciePion1Click},
        {OdbiciePoziom1, &TForm5::OdbiciePoziom1Click},
    };
    for (const auto& [action, handler] : actions) {
        // Guarded copies the handler pointer into its lambda, so the connection does not depend on
        // this local table.
        connect(action, &QAction::triggered, this, Guarded(handler));
    }
}

} // namespace tonvik::ui
