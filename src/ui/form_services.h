// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <memory>
#include <optional>

class QMessageBox;
class QWidget;

namespace tonvik::ui {

// What the window asks of the desktop: the file dialogs, the message boxes and the
// completion sound. The program uses TQtServices; tests install a recorder.
class TFormServices {
public:
    virtual ~TFormServices() = default;

    // The chosen path, or nothing when the user cancels. `fileName` is offered first.
    virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& filter,
                                                const QString& fileName) = 0;
    // As above; an existing file is not asked about.
    virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& filter,
                                                const QString& fileName) = 0;
    // A Yes/No question with the information icon; true unless the answer is No.
    virtual bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;
    // A question whose Yes destroys something (see MakeRiskyQuestion); true only for Yes.
    virtual bool AskRisky(QWidget* parent, const QString& caption, const QString& text) = 0;
    // A plain message with a single OK button.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // The application's error box.
    virtual void ShowException(QWidget* parent, const QString& message) = 0;
    // The system's information sound: an operation or a load has finished.
    virtual void DoneBeep() = 0;
};

class TQtServices : public TFormServices {
public:
    std::optional<QString> OpenFileName(QWidget* parent, const QString& filter,
                                        const QString& fileName) override;
    std::optional<QString> SaveFileName(QWidget* parent, const QString& filter,
                                        const QString& fileName) override;
    bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) override;
    bool AskRisky(QWidget* parent, const QString& caption, const QString& text) override;
    void ShowMessage(QWidget* parent, const QString& text) override;
    void ShowException(QWidget* parent, const QString& message) override;
    void DoneBeep() override;
};

// The box ShowMessage shows: plain text the user can select and copy.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& text);
// The box AskRisky shows: the question icon, Yes and No, No the default, so that a key
// pressed in haste keeps what is there.
std::unique_ptr<QMessageBox> MakeRiskyQuestion(QWidget* parent, const QString& caption,
                                               const QString& text);
// The error box, also used by the entry point before any window exists.
std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& message);

} // namespace tonvik::ui
