// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "core/errors.h"
#include "core/path_text.h"
#include "core/strings.h"
#include "document/file_types.h"
#include "instance/instance_channel.h"
#include "ui/form.h"
#include "ui/messages.h"
#include "ui/window_activation.h"

namespace tonvik::ui {

namespace {

constexpr int kRetryMs = 100;

// The one local picture file a drag carries, by its extension or else its content, as the
// file system's bytes (kept percent-encoded in the URL); empty for anything else.
QByteArray DraggedPicture(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
        return {};
    }
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) {
        return {};
    }
#ifdef _WIN32
    // "file:///C:/..." names a drive; Windows' names are Unicode, the program's UTF-8.
    const QByteArray path = url.toLocalFile().toUtf8();
#else
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
#endif
    const std::string name = path.toStdString();
    return FileExists(name) && document::ReaderForFile(name) ? path : QByteArray();
}

} // namespace

bool TForm5::Busy() const {
    return !Button1->isEnabled() || QApplication::activeModalWidget() != nullptr;
}

void TForm5::OpenFromOutside(const QByteArray& path) {
    if (Busy()) {
        QTimer::singleShot(kRetryMs, this, [this, path] { OpenFromOutside(path); });
        return;
    }
    if (!MayReplacePicture(path.toStdString())) {
        return;
    }
    Protect([&] { OpenFile(path.toStdString()); });
}

// A file from outside comes without the user having asked this window for it, and a load
// forgets every step: edits not saved yet are given up only when the user says so.
bool TForm5::MayReplacePicture(const std::string& path) {
    if (!document_.Modified()) {
        return true;
    }
    const QString shown = FromPath(PathText(PathFromText(path).filename()));
    const QString text =
        QString("Obraz został zmieniony. Otworzyć „%1” i porzucić zmiany?").arg(shown);
    return services_->AskYesNo(this, QString::fromUtf8(kProgramName), text);
}

// A name from outside that is no file is said so, where "Otwórz" can only offer files; the
// document says what a pipe or device is. The file is read by its content where its name
// does not say; one that cannot be read leaves the window as it was, also the file a
// reload reads.
void TForm5::OpenFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(PathFromText(path), ec);
    const std::string name = ec ? path : PathText(absolute.lexically_normal());
    if (!FileExists(name) && !IsSpecialFile(name)) {
        throw EFileError("Cannot open file \"" + name + "\"");
    }
    const std::string before = document_.FileName();
    const bool beforeByContent = document_.ReadsByContent();
    document_.SetFileName(name, true);
    try {
        LoadPicture();
    } catch (...) {
        document_.SetFileName(before, beforeByContent);
        throw;
    }
}

void TForm5::BringToFront(const instance::THandOver& handOver) {
    ActivateForLaunch(this, handOver.startupId, handOver.activationToken);
}

void TForm5::dragEnterEvent(QDragEnterEvent* event) {
    if (!Busy() && !DraggedPicture(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TForm5::dropEvent(QDropEvent* event) {
    const QByteArray path = DraggedPicture(event->mimeData());
    if (Busy() || path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The source of the drag waits for the drop to end: open once it has.
    QTimer::singleShot(0, this, [this, path] { OpenFromOutside(path); });
}

bool TForm5::TakeDrop(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (Busy() || DraggedPicture(drag->mimeData()).isEmpty()) {
            return false;
        }
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop:
        if (DraggedPicture(static_cast<QDropEvent*>(event)->mimeData()).isEmpty()) {
            return false;
        }
        dropEvent(static_cast<QDropEvent*>(event));
        return true;
    default:
        return false;
    }
}

} // namespace tonvik::ui
