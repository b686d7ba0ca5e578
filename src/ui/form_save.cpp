// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFileInfo>

#include "ui/form.h"
#include "ui/form_services.h"
#include "ui/messages.h"

namespace tonvik::ui {

void TForm5::ZapiszjakoJPEG1Click() {
    SavePicture(document::SaveFormat::Jpeg, "Pliki JPEG (*.jpg)");
}

void TForm5::ZapiszjakoPNG1Click() {
    SavePicture(document::SaveFormat::Png, "Pliki PNG (*.png)");
}

void TForm5::ZapiszjakoBMP1Click() {
    SavePicture(document::SaveFormat::Bmp, "Pliki BMP (*.bmp)");
}

// There is no icon writer; the item is never shown.
void TForm5::ZapiszjakoICO1Click() {}

// With no picture nothing is asked. The dialog keeps the name as the user gave it; the
// format's extension is appended unless the name ends in it already. The dialog cannot
// see that final name, so the question before replacing a file is asked here, once. The
// file is written off the GUI thread, the window painting meanwhile; its folder is
// remembered only once the file is there.
void TForm5::SavePicture(document::SaveFormat format, const QString& filter) {
    document_.RequirePicture();
    SaveDialog1.Filter = filter;
    if (!SaveDialog1.Execute(*services_, this, FromPath(document_.FileName()))) {
        return;
    }
    const std::string path = document::Document::FinalName(format, ToPath(SaveDialog1.FileName));
    const QFileInfo target(FromPath(path));
    if ((target.exists() || target.isSymLink()) &&
        !services_->AskRisky(this, QString::fromUtf8(kProgramName),
                             QString("Plik „%1” już istnieje. Zastąpić?").arg(FromPath(path)))) {
        return;
    }
    RunOffThread([&] { document_.SaveTo(format, path); });
    SaveDialog1.RememberFolder(FromPath(path));
}

} // namespace tonvik::ui
