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

void TForm5::ApplyEffect() {
    switch (static_cast<Operation>(ComboBox1->currentIndex())) {
    case Operation::Brightness:
        AdjustBrightness();
        break;
    case Operation::Sharpen:
        SharpenImage();
        break;
    case Operation::Negate:
        NegateImage();
        break;
    case Operation::Contrast:
        AdjustContrast();
        break;
    case Operation::Saturation:
        AdjustSaturation();
        break;
    case Operation::Relief:
        ReliefImage();
        break;
    case Operation::GreyScale:
        MakeGreyScale();
        break;
    case Operation::Blur:
        BlurImage();
        break;
    case Operation::Balance:
        BalanceColours();
        break;
    case Operation::TurnRight:
        RunFlipOrTurn(true, true);
        break;
    case Operation::TurnLeft:
        RunFlipOrTurn(true, false);
        break;
    case Operation::FlipVertical:
        RunFlipOrTurn(false, true);
        break;
    case Operation::FlipHorizontal:
        RunFlipOrTurn(false, false);
        break;
    case Operation::Resize: // runs from its own button and the size fields
        break;
    }
    ShowWorkBitmap();
}

void TForm5::Button2Click() {
    ApplyEffect();
}

void TForm5::Zastosuj1Click() {
    ApplyEffect();
}

void TForm5::ComboBox1Change() {
    const int index = ComboBox1->currentIndex();
    const bool resize = index == IndexOf(Operation::Resize);
    SetClientHeight(resize || index == IndexOf(Operation::Balance) ? kFullHeight : kCompactHeight);
    Button4->setVisible(resize);
    if (resize) {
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

void TForm5::AdjustBrightness() {
    Run(Operation::Brightness);
}
void TForm5::SharpenImage() {
    Run(Operation::Sharpen);
}
void TForm5::NegateImage() {
    Run(Operation::Negate);
}
void TForm5::AdjustContrast() {
    Run(Operation::Contrast);
}
void TForm5::AdjustSaturation() {
    Run(Operation::Saturation);
}
void TForm5::ReliefImage() {
    Run(Operation::Relief);
}
void TForm5::MakeGreyScale() {
    Run(Operation::GreyScale);
}
void TForm5::BlurImage() {
    Run(Operation::Blur);
}
void TForm5::BalanceColours() {
    Run(Operation::Balance);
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
