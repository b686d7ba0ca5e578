#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <exception>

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

} // namespace

// No command line is read. Every way out returns 0, also after an error that stopped the
// window from being built, which is shown once.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTranslator translator;
    InstallPolishTranslation(app, translator);
    QString failure;
    try {
        tonvik::ui::TForm5 form;
        if (!form.TerminateRequested()) {
            form.show();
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
