// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <new>

#include "instance/instance_channel.h"
#include "instance/instance_lock.h"
#include "ui/fonts.h"
#include "ui/form_services.h"
#include "ui/messages.h"
#include "ui/window_place.h"

namespace tonvik::ui {

namespace {
const char* const kCloseReminder = "\n\nPrzypomnienie - wszystkie zmiany w grafice bedą "
                                   "zasotosowane tylko do nowo zapisanego pliku !";
} // namespace

TForm5::TForm5(std::unique_ptr<TFormServices> services, std::string instanceKey, QWidget* parent)
    : QWidget(parent), services_(services ? std::move(services) : std::make_unique<TQtServices>()),
      instanceKey_(std::move(instanceKey)) {
    setupUi(this);
    // A fixed-size window that can be minimised but not maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    UsePixelFonts(this);
    Efekty1->menuAction()->setObjectName("Efekty1");
    popupMenu_ = PopupMenu1;
    OpenDialog1.Filter =
        QString::fromStdString("Pliki JPEG PNG BMP (" + document::ReadExtensions("*", " ", " ") +
                               ");;Wszystkie pliki (*)");

    setFixedSize(kClientWidth, kCompactHeight);
    CenterOnScreen();
    document_.SetWarmScratch(true); // the first operation after a load costs what later ones do
    ConnectHandlers();
    InstallKeyHandlers();
    InstallLook();
    InstallUndoKeys();
    setAcceptDrops(true);
    FormCreate();
}

TForm5::~TForm5() = default;

void TForm5::FormCreate() {
    EnsureSingleInstance(instanceKey_);
}

// The first copy also listens for the later ones, which hand it their file.
void TForm5::EnsureSingleInstance(const std::string& name) {
    if (!instance::AcquireInstanceLock(name)) {
        Terminate();
        return;
    }
    instanceServer_ = new instance::TInstanceServer(name, this);
    connect(instanceServer_, &instance::TInstanceServer::Received, this,
            [this](const instance::THandOver& handOver) {
                BringToFront(handOver);
                if (!handOver.path.isEmpty()) {
                    OpenFromOutside(handOver.path);
                }
            });
    instanceServer_->Listen();
}

// Ends the event loop as soon as it runs, without asking anything.
void TForm5::Terminate() {
    terminateRequested_ = true;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

bool TForm5::Protect(const std::function<void()>& body) noexcept {
    QString message;
    try {
        body();
        return true;
    } catch (const std::bad_alloc&) {
        message = "Out of memory.";
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = "Unexpected error.";
    }
    try {
        services_->ShowException(this, PolishMessage(message));
    } catch (...) {
    }
    return false;
}

void TForm5::SetClientHeight(int height) {
    setFixedSize(kClientWidth, height);
}

void TForm5::CenterOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // Until the window is first shown its frame is not known; the title bar then still
    // starts inside the free area.
    const QSize frame = frameGeometry().size() - size();
    move(CentredPosition(screen->availableGeometry(), size(), frame));
}

void TForm5::ToggleHeight() {
    SetClientHeight(ClientHeight() == kCompactHeight ? kFullHeight : kCompactHeight);
    CenterOnScreen();
}

void TForm5::FormDblClick() {
    ToggleHeight();
}

void TForm5::FormCloseQuery(bool& CanClose) {
    CanClose = ConfirmClose(kCloseReminder);
}

bool TForm5::ConfirmClose(const QString& extra) {
    return services_->AskYesNo(this, "Potwierdź zamknięcie programu",
                               "Na pewno chcesz zamknąć program ? " + extra);
}

void TForm5::ToggleSwitch1Click() {
    Image1->SetProportional(ToggleSwitch1->State() == TToggleSwitchState::tssOn);
}

void TForm5::closeEvent(QCloseEvent* event) {
    bool CanClose = true;
    if (!terminateRequested_ && !Protect([&] { FormCloseQuery(CanClose); })) {
        CanClose = false;
    }
    event->setAccepted(CanClose);
}

// Only double clicks on the form's own surface count, not on its controls.
void TForm5::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) {
        Protect([this] { FormDblClick(); });
    }
}

void TForm5::contextMenuEvent(QContextMenuEvent* event) {
    if (popupMenu_ != nullptr) {
        popupMenu_->popup(event->globalPos());
    }
    event->accept();
}

// A path is the file system's bytes on POSIX systems and UTF-8 on Windows, where
// QFile::encodeName would go through the ANSI code page and lose what it cannot spell.
std::string ToPath(const QString& name) {
#ifdef _WIN32
    return name.toStdString();
#else
    return QFile::encodeName(name).toStdString();
#endif
}

QString FromPath(const std::string& path) {
#ifdef _WIN32
    return QString::fromStdString(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

} // namespace tonvik::ui
