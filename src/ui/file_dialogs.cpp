#include "ui/file_dialogs.h"

#include <QFileInfo>
#include <QSettings>

#include "ui/form_services.h"

namespace tonvik::ui {

namespace {

QSettings Settings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "tonvik", "tonvik");
}

const char* FolderKey(TFileDialog::Kind kind) {
    return kind == TFileDialog::Kind::Open ? "folders/open" : "folders/save";
}

// The folder this kind of dialog was last answered in, empty before the first answer.
QString LastFolder(TFileDialog::Kind kind) {
    return Settings().value(FolderKey(kind)).toString();
}

} // namespace

bool TFileDialog::Execute(TFormServices& services, QWidget* parent) {
    const QString offer = FileName.isEmpty() ? LastFolder(kind_) : FileName;
    const std::optional<QString> chosen = kind_ == Kind::Open
                                              ? services.OpenFileName(parent, Filter, offer)
                                              : services.SaveFileName(parent, Filter, offer);
    if (!chosen) {
        return false;
    }
    FileName = *chosen;
    Settings().setValue(FolderKey(kind_), QFileInfo(FileName).absolutePath());
    return true;
}

} // namespace tonvik::ui
