#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "core/errors.h"
#include "core/strings.h"
#include "ui/form.h"

namespace tonvik::ui {

namespace {

constexpr int kRetryMs = 100;

// The one local picture file a drag carries, by the extensions "Otwórz" offers, as the
// file system's bytes (kept percent-encoded in the URL); empty for anything else.
QByteArray DraggedPicture(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
        return {};
    }
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) {
        return {};
    }
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const std::string ext = LowerCase(ExtractFileExt(path.toStdString()));
    const bool picture =
        ext == ".jpg" || ext == ".jpeg" || ext == ".png" || ext == ".bmp" || ext == ".ico";
    return picture && FileExists(path.toStdString()) ? path : QByteArray();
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
    Protect([&] { OpenFile(path.toStdString()); });
}

// A name from outside that is no file is said so, where "Otwórz" can only offer files; the
// document says what a pipe or device is.
void TForm5::OpenFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    const std::string name = ec ? path : absolute.lexically_normal().string();
    if (!FileExists(name) && !IsSpecialFile(name)) {
        throw EFileError("Cannot open file \"" + name + "\"");
    }
    document_.SetFileName(name);
    LoadPicture();
}

void TForm5::BringToFront() {
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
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
