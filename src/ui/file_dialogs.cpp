#include "ui/file_dialogs.h"

#include "ui/form_services.h"

namespace tonvik::ui {

bool TFileDialog::Execute(TFormServices& services, QWidget* parent) {
    const std::optional<QString> chosen = kind_ == Kind::Open
                                              ? services.OpenFileName(parent, Filter, FileName)
                                              : services.SaveFileName(parent, Filter, FileName);
    if (!chosen) {
        return false;
    }
    FileName = *chosen;
    return true;
}

} // namespace tonvik::ui
