// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "document/operations.h"
#include "ui/form.h"
#include "ui/form_services.h"
#include "ui/picture_view.h"

// The real window, driven offscreen, for the form benchmarks.
namespace tonvik::bench {

// Answers the Open dialog with the benchmark picture; any error stops the run.
class TBenchServices : public ui::TFormServices {
public:
    explicit TBenchServices(QString picture) : picture_(std::move(picture)) {}
    std::optional<QString> OpenFileName(QWidget*, const QString&, const QString&) override {
        return picture_;
    }
    std::optional<QString> SaveFileName(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool AskYesNo(QWidget*, const QString&, const QString&) override { return true; }
    bool AskRisky(QWidget*, const QString&, const QString&) override { return true; }
    void ShowMessage(QWidget*, const QString&) override {}
    void ShowException(QWidget*, const QString& message) override {
        std::fprintf(stderr, "error: %s\n", message.toUtf8().constData());
        std::abort();
    }
    void DoneBeep() override {}

private:
    QString picture_;
};

// A shown window whose Open dialog answers `picture`; nothing opened yet, the list's
// choices applied only by "Zastosuj".
// Each window holds a single-instance lock of its own.
inline std::unique_ptr<ui::TForm5> ShownForm(const QString& picture) {
    static int windows = 0;
    auto form = std::make_unique<ui::TForm5>(std::make_unique<TBenchServices>(picture),
                                             "TONVIK-FORM-BENCH-" + std::to_string(getpid()) + "-" +
                                                 std::to_string(++windows));
    form->show();
    QCoreApplication::processEvents();
    form->findChild<QCheckBox*>("CheckBox1")->setChecked(false);
    return form;
}

// Clicks a button (the same signal and handler as a mouse click) and paints the view with
// what it now shows.
inline void ClickAndPaint(ui::TForm5& form, const char* button) {
    form.findChild<QPushButton*>(button)->click();
    form.findChild<ui::TPictureView*>("Image1")->repaint();
}

inline void Select(ui::TForm5& form, document::Operation op) {
    form.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(static_cast<int>(op));
}

// Closes the window form_open.cpp keeps; before the application object goes.
void CloseJpegForm();
// The same for the windows form_view.cpp keeps.
void CloseViewForms();

} // namespace tonvik::bench
