// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QLineEdit>

#include "ui/form.h"
#include "ui/form_services.h"

namespace tonvik::ui {

void TForm5::Button1Click() {
    if (!OpenDialog1.Execute(*services_, this, FromPath(document_.FileName()))) {
        return;
    }
    // A later reload reads the file chosen last, also when this load fails.
    document_.SetFileName(ToPath(OpenDialog1.FileName));
    LoadPicture();
}

void TForm5::Button3Click() {
    LoadPicture();
}

// "Odświerz (Cofnij)": reloads the picture from its file, dropping every change.
void TForm5::Wyostrzyj1Click() {
    LoadPicture();
}

void TForm5::LoadPicture() {
    using Result = document::Document::LoadResult;
    const Result result = document_.LoadPicture(Edit2->text().toStdString());
    if (result == Result::Missing) {
        return;
    }
    if (result == Result::Loaded) {
        ShowWorkBitmap();
        OpenDialog1.RememberFolder(FromPath(document_.FileName()));
    }
    DoneBeep();
}

void TForm5::DoneBeep() {
    services_->DoneBeep();
}

// The flips, turns and resizing show their result before their frame ends, so the new
// picture and the restored window appear in one paint; the apply cycle's own hand-over
// then finds the view up to date.
void TForm5::ShowWorkBitmap(const std::function<void()>& between) {
    if (shownRevision_ == document_.Revision()) {
        return;
    }
    // A PNG file's transparency shows, over the window's colour, until the first operation.
    if (document_.HasStoredTransparency()) {
        Image1->AssignTransparent(document_.Work(), document_.PaletteAlpha(),
                                  document_.Metadata().icc);
    } else {
        Image1->Assign(document_.Work(), document_.Metadata().icc, between);
    }
    shownRevision_ = document_.Revision();
}

} // namespace tonvik::ui
