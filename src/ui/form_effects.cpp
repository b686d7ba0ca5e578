// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "ui/form.h"
#include "ui/form_services.h"

namespace tonvik::ui {

using document::Operation;

namespace {
int IndexOf(Operation op) {
    return static_cast<int>(op);
}
} // namespace

// Resize has its own button, "Rozmiar": applying the list with it selected only shows
// the picture again.
void TForm5::ApplyEffect() {
    const document::OperationInfo& info = Selected();
    if (!info.ownButton) {
        if (info.Moves()) {
            RunFlipOrTurn(info.op);
        } else {
            Run(info.op);
        }
    }
    ShowWorkBitmap();
}

const document::OperationInfo& TForm5::Selected() const {
    return document::Info(static_cast<Operation>(ComboBox1->currentIndex()));
}

// The second row holds Edit2 to Edit4: the full height shows it for the operations that
// read them.
bool TForm5::ReadsSecondRow(const document::OperationInfo& info) {
    for (const document::Argument& argument : info.arguments) {
        if (argument.field != document::Field::Edit1) {
            return true;
        }
    }
    return false;
}

void TForm5::Button2Click() {
    ApplyEffect();
}

void TForm5::Zastosuj1Click() {
    ApplyEffect();
}

// An entry with its own button shows it and starts its fields from the picture's size.
void TForm5::ComboBox1Change() {
    const document::OperationInfo& info = Selected();
    SetClientHeight(ReadsSecondRow(info) ? kFullHeight : kCompactHeight);
    Button4->setVisible(info.ownButton);
    if (info.ownButton) {
        Edit2->setText(QString::number(document_.Work().Width()));
        Edit3->setText(QString::number(document_.Work().Height()));
    } else {
        Edit3->setText("0");
    }
    CenterOnScreen();
    if (CheckBox1->isChecked()) {
        ApplyEffect();
    }
}

document::FieldTexts TForm5::ReadFields() const {
    return {Edit1->text().toStdString(), Edit2->text().toStdString(), Edit3->text().toStdString(),
            Edit4->text().toStdString()};
}

void TForm5::Run(Operation op) {
    document_.Apply(op, ReadFields());
}

// The sub-menu shows its entry in the list without the list's own change handling: the
// height, Button4 and the fields stay as they are.
void TForm5::SelectAndApply(Operation op) {
    {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(IndexOf(op));
    }
    ApplyEffect();
}

void TForm5::Wyostrzyj2Click() {
    SelectAndApply(Operation::Sharpen);
}
void TForm5::Negatyw2Click() {
    SelectAndApply(Operation::Negate);
}
void TForm5::Relief2Click() {
    SelectAndApply(Operation::Relief);
}
void TForm5::Szaro2Click() {
    SelectAndApply(Operation::GreyScale);
}
void TForm5::Rozmycie2Click() {
    SelectAndApply(Operation::Blur);
}
void TForm5::ObrtPrawo1Click() {
    SelectAndApply(Operation::TurnRight);
}
void TForm5::ObrtLewo1Click() {
    SelectAndApply(Operation::TurnLeft);
}
void TForm5::OdbiciePion1Click() {
    SelectAndApply(Operation::FlipVertical);
}
void TForm5::OdbiciePoziom1Click() {
    SelectAndApply(Operation::FlipHorizontal);
}

void TForm5::InfoZmiany1Click() {
    services_->ShowMessage(this, QString::fromStdString(document_.Log().Report()));
}

} // namespace tonvik::ui
