// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <exception>
#include <filesystem>
#include <iostream>

#include "app/command_line.h"
#include "core/path_text.h"
#include "instance/instance_channel.h"
#include "instance/instance_lock.h"
#include "system/command_line.h"
#include "system/foreground.h"
#include "ui/form.h"
#include "ui/form_services.h"
#include "ui/messages.h"

namespace {

// Qt's own dialogs and buttons speak Polish like the rest of the window.
void InstallPolishTranslation(QApplication& app, QTranslator& translator) {
    if (translator.load("qtbase_pl", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(&translator);
    }
}

// The answers that need no window, given before the desktop is reached.
int Answer(const tonvik::app::StartRequest& request) {
    using Action = tonvik::app::StartRequest::Action;
    switch (request.action) {
    case Action::Help:
        std::cout << tonvik::app::UsageText();
        return 0;
    case Action::Version:
        std::cout << "tonvik " TONVIK_VERSION "\n";
        return 0;
    default:
        std::cerr << "tonvik: " << request.error << "\nTry 'tonvik --help'.\n";
        return 2;
    }
}

// A later copy gives its file, made absolute (the running copy has its own working
// folder), and the tokens of its launch to the running one and ends. Names stay the file
// system's bytes throughout.
int HandOver(const std::string& file) {
    std::error_code ec;
    const std::filesystem::path absolute =
        std::filesystem::absolute(tonvik::PathFromText(file), ec);
    const QByteArray path = QByteArray::fromStdString(
        file.empty() || ec ? file : tonvik::PathText(absolute.lexically_normal()));
    const auto handOver = tonvik::instance::THandOver::FromEnvironment(path);
    tonvik::LetTheRunningCopyComeToTheFront();
    if (!tonvik::instance::HandOver(tonvik::ui::TForm5::kInstanceKey, handOver) && !file.empty()) {
        std::cerr << "tonvik: the running copy did not answer; " << file << " was not opened\n";
        return 1;
    }
    return 0;
}

} // namespace

// `tonvik [FILE]`. Every way out of the window returns 0, also after an error that
// stopped the window from being built, which is shown once.
int main(int argc, char** argv) {
    const tonvik::app::StartRequest request =
        tonvik::app::ReadCommandLine(tonvik::CommandLineArguments(argc, argv));
    if (request.action != tonvik::app::StartRequest::Action::Run) {
        return Answer(request);
    }
    // The lock is looked at before anything needs the desktop, so that a later copy hands
    // its file over also where it could not show a window; the window finds it held.
    if (!tonvik::instance::AcquireInstanceLock(tonvik::ui::TForm5::kInstanceKey)) {
        const QCoreApplication core(argc, argv);
        return HandOver(request.file);
    }
#ifdef _WIN32
    // The shipped face drawn by FreeType, as on Linux: the same letters, metrics and
    // places in the window as there, instead of the system's own rasteriser's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    }
#endif
    QApplication app(argc, argv);
    QApplication::setOrganizationName("tonvik");
    QApplication::setApplicationName("tonvik");
    QApplication::setApplicationVersion(TONVIK_VERSION);
    QTranslator translator;
    InstallPolishTranslation(app, translator);
    QString failure;
    try {
        tonvik::ui::TForm5 form;
        form.show();
        if (!request.file.empty()) {
            const QByteArray file = QByteArray::fromStdString(request.file);
            QTimer::singleShot(0, &form, [&form, file] { form.OpenFromOutside(file); });
        }
        app.exec();
        return 0;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
    }
    tonvik::ui::MakeErrorBox(nullptr, tonvik::ui::PolishMessage(failure))->exec();
    return 0;
}
