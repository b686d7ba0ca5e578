// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/form_services.h"

#include "system/sound.h"
#include "ui/messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace tonvik::ui {

namespace {

// Answers the window's requests to the desktop with Qt's dialogs, message boxes and sound. Both
// file dialogs pass their result through Chosen, which turns the empty string Qt gives for a
// cancelled dialog into no value. The Make functions only build a box; the Show and Ask methods
// run it with exec, which blocks until the user answers.
std::optional<QString> Chosen(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

std::unique_ptr<QMessageBox> MakeBox(QMessageBox::Icon icon, QWidget* parent, const QString& text) {
    auto box = std::make_unique<QMessageBox>(icon, QString::fromUtf8(kProgramName), text,
                                             QMessageBox::Ok, parent);
    // Messages can carry file names; as plain text, a name with "<b>" in it is shown as written
    // and not taken for markup.
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return box;
}

} // namespace

std::optional<QString> TQtServices::OpenFileName(QWidget* parent, const QString& filter,
                                                 const QString& fileName) {
    return Chosen(QFileDialog::getOpenFileName(parent, QString(), fileName, filter));
}

std::optional<QString> TQtServices::SaveFileName(QWidget* parent, const QString& filter,
                                                 const QString& fileName) {
    // SavePicture may still append an extension to this path, so Qt would be asking about the
    // wrong file; the caller asks once the name is final.
    return Chosen(QFileDialog::getSaveFileName(parent, QString(), fileName, filter, nullptr,
                                               QFileDialog::DontConfirmOverwrite));
}

bool TQtServices::AskYesNo(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec() != QMessageBox::No;
}

bool TQtServices::AskRisky(QWidget* parent, const QString& caption, const QString& text) {
    // The temporary pointer keeps the box alive until exec returns and then deletes it, so boxes
    // do not pile up as children of the parent.
    return MakeRiskyQuestion(parent, caption, text)->exec() == QMessageBox::Yes;
}

void TQtServices::ShowMessage(QWidget* parent, const QString& text) {
    MakeMessageBox(parent, text)->exec();
}

void TQtServices::ShowException(QWidget* parent, const QString& message) {
    MakeErrorBox(parent, message)->exec();
}

void TQtServices::DoneBeep() {
    // The beep is the fallback for when the sound could not be played.
    if (!PlayInformationSound()) {
        QApplication::beep();
    }
}

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& text) {
    return MakeBox(QMessageBox::NoIcon, parent, text);
}

std::unique_ptr<QMessageBox> MakeRiskyQuestion(QWidget* parent, const QString& caption,
                                               const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, caption, text,
                                             QMessageBox::Yes | QMessageBox::No, parent);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::No);
    // Escape and closing the box count as No, so AskRisky returns true only when Yes itself was
    // chosen.
    box->setEscapeButton(QMessageBox::No);
    return box;
}

std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& message) {
    return MakeBox(QMessageBox::Critical, parent, message);
}

} // namespace tonvik::ui
