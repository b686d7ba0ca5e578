// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/file_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "ui/form_services.h"

namespace tonvik::ui {

namespace {

// Chooses where a file dialog starts and keeps its answer. Execute takes its proposal from Offer,
// which falls back on StartFolder; both test a remembered folder with UsableFolder first. The last
// name lives in the dialog object, while the last folder of each kind lives in the user's INI
// file, written by RememberFolder and read by StartFolder.
QSettings Settings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "tonvik", "tonvik");
}

const char* FolderKey(TFileDialog::Kind kind) {
    return kind == TFileDialog::Kind::Open ? "folders/open" : "folders/save";
}

} // namespace

bool UsableFolder(const QString& folder) {
    if (folder.isEmpty()) {
        return false;
    }
    const QFileInfo info(folder);
    // Resolves links, so a link into /proc is judged by its target; empty when nothing exists
    // there.
    const QString real = info.canonicalFilePath();
    if (real.isEmpty() || !info.isDir()) {
        return false;
    }
    for (const char* pseudo : {"/proc", "/sys", "/dev"}) {
        const QString root = QString::fromLatin1(pseudo);
        // The added slash limits the match to whole names: /dev/shm is refused, /development is
        // not.
        if (real == root || real.startsWith(root + '/')) {
            return false;
        }
    }
    return true;
}

QString TFileDialog::StartFolder(const QString& picture) const {
    if (!picture.isEmpty()) {
        QString folder = QFileInfo(picture).absolutePath();
        if (UsableFolder(folder)) {
            return folder;
        }
    }
    // The stored folder may have vanished since it was written, so it is tested again.
    const QString last = Settings().value(FolderKey(kind_)).toString();
    return UsableFolder(last) ? last : QDir::homePath();
}

QString TFileDialog::Offer(const QString& picture) const {
    if (FileName.isEmpty() || answeredFor_ != picture) {
        return StartFolder(picture);
    }
    const QFileInfo name(FileName);
    if (UsableFolder(name.absolutePath())) {
        return FileName;
    }
    // Keeps the chosen file name when only its folder has become unusable.
    return QDir(StartFolder(picture)).filePath(name.fileName());
}

bool TFileDialog::Execute(TFormServices& services, QWidget* parent, const QString& picture) {
    const QString offer = Offer(picture);
    const std::optional<QString> chosen = kind_ == Kind::Open
                                              ? services.OpenFileName(parent, Filter, offer)
                                              : services.SaveFileName(parent, Filter, offer);
    if (!chosen) {
        return false;
    }
    FileName = *chosen;
    answeredFor_ = picture;
    return true;
}

void TFileDialog::RememberFolder(const QString& path) const {
    const QString folder = QFileInfo(path).absolutePath();
    if (UsableFolder(folder)) {
        Settings().setValue(FolderKey(kind_), folder);
    }
}

} // namespace tonvik::ui
