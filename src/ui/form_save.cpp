#include "ui/form.h"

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

// The dialog keeps the name as the user gave it; the format's extension is always
// appended to it, also when the name already ends in it.
void TForm5::SavePicture(document::SaveFormat format, const QString& filter) {
    SaveDialog1.Filter = filter;
    if (!SaveDialog1.Execute(*services_, this)) {
        return;
    }
    document_.Save(format, ToPath(SaveDialog1.FileName));
}

} // namespace tonvik::ui
