// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAction>
#include <QImage>
#include <QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

#include "document/document.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "ui/form.h"
#include "ui/form_services.h"

namespace tonvik::testing {

// Stands in for the dialogs, the boxes and the sound: answers what the test queued and
// records what the window showed.
class TRecorder : public ui::TFormServices {
public:
    std::optional<QString> OpenFileName(QWidget*, const QString& filter,
                                        const QString& fileName) override;
    std::optional<QString> SaveFileName(QWidget*, const QString& filter,
                                        const QString& fileName) override;
    bool AskYesNo(QWidget*, const QString& caption, const QString& text) override;
    bool AskRisky(QWidget*, const QString& caption, const QString& text) override;
    void ShowMessage(QWidget*, const QString& text) override { messages.append(text); }
    void ShowException(QWidget*, const QString& message) override { errors.append(message); }
    void DoneBeep() override { ++beeps; }

    std::deque<QString> openAnswers; // a null text: the user cancels
    std::deque<QString> saveAnswers;
    std::deque<bool> closeAnswers; // true: Yes
    QStringList openFilters, openOffers, saveFilters, saveOffers;
    QStringList questionCaptions, questions, messages, errors;
    QList<bool> risky; // per question: asked with No as the default
    int beeps = 0;
};

// A picture of distinct colours, so that a wrong pixel shows.
QImage TestPicture(int width, int height);
// Writes `image` with Qt's writer for the file's extension (or the format given), a JPEG
// with libjpeg.
std::string WritePicture(const TempDir& dir, const std::string& name, const QImage& image,
                         const char* format = nullptr);

// The colours of a bitmap as the view shows them.
QImage Colours(const TBitmap& bitmap);
// The picture the core makes of `path` after `ops`, read with `fields`.
QImage CoreResult(const std::string& path, std::initializer_list<document::Operation> ops,
                  const document::FieldTexts& fields = {});

// A folder as the window gives it to its dialogs and remembers it: in Qt's form, with
// forward slashes also on Windows.
QString QtFolder(const std::filesystem::path& path);

std::string TestInstanceKey();
// The dialogs' remembered folders (in the tests' own settings folder) are forgotten.
void ForgetFolders();

// A shown window with a recorder in place of the desktop.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T> T* Find(const char* name) const {
        T* found = form->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
    void Click(const char* button);
    void Key(const char* control, int key);
    void SetText(const char* edit, const QString& text);
    // Answers the Open dialog with `path` and clicks "Otwórz".
    void Open(const std::string& path);
    // Chooses a list entry as the user does.
    void Choose(int index);
    QImage Shown() const;
    std::string Picture(const std::string& name = "picture.bmp", int width = 64, int height = 48);

    TempDir dir;
    TRecorder* rec = nullptr;
    std::unique_ptr<ui::TForm5> form;
};

} // namespace tonvik::testing
