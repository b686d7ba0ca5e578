// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QWidget;

namespace tonvik::ui {

class TFormServices;

// A file dialog that remembers the name last chosen and offers it the next time, while
// the same picture is open. Otherwise it starts in the folder of the picture open now,
// else in the folder where a file of its kind was last opened or saved (remembered
// between runs), else in the home folder. It never starts in a folder that is gone or
// in a pseudo file system, whose files can block whoever lists or reads them.
class TFileDialog {
public:
    enum class Kind { Open, Save };
    explicit TFileDialog(Kind kind) : kind_(kind) {}

    // `picture`: the path of the picture open now, empty when there is none. False when
    // the user cancels; FileName is then unchanged.
    bool Execute(TFormServices& services, QWidget* parent, const QString& picture = {});
    // Remembers the folder of `path` for the next dialog of this kind, also after a
    // restart. Called once a file was opened or written there, never on a mere answer.
    void RememberFolder(const QString& path) const;

    QString Filter;
    QString FileName;

private:
    QString Offer(const QString& picture) const;
    QString StartFolder(const QString& picture) const;

    Kind kind_;
    QString answeredFor_; // the picture open when FileName was chosen
};

// True for a folder a dialog may start in: one that exists and lies outside /proc, /sys
// and /dev.
bool UsableFolder(const QString& folder);

} // namespace tonvik::ui
