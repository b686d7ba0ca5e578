// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "core/path_text.h"
#include "support/document_steps.h"
#include "support/files.h"
#include "support/jpeg_png_fixtures.h"
#include "ui/bitmap_image.h"
#include "ui/picture_view.h"

namespace tonvik::testing {

namespace {
// Scripts the window for the tests: queued dialog answers, picture files, and results worked out
// without the window. A test queues answers on the recorder and then acts on widgets found by
// object name. Each dialog method logs its request first and then takes the front answer, so a
// request with nothing queued fails the test and counts as a cancel or a No. SetUp gives the
// recorder to the window and keeps a plain pointer for the test, so the two must be dropped
// together.
std::optional<QString> NextAnswer(std::deque<QString>& answers, const char* dialog) {
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected " << dialog << " dialog";
        return std::nullopt;
    }
    const QString answer = answers.front();
    answers.pop_front();
    // A null text is a queued cancel and has already been used up here. An empty text that is not
    // null goes back as an answer.
    if (answer.isNull()) {
        return std::nullopt;
    }
    return answer;
}

bool IsJpeg(const std::string& name, const char* format) {
    // A given format outranks the name. Without one the text after the last dot decides, in lower
    // case: "a.b.JPG" gives "jpg".
    const QString kind = format != nullptr
                             ? QString(format).toLower()
                             : QString::fromStdString(name).section('.', -1).toLower();
    return kind == "jpg" || kind == "jpeg" || kind == "jpe" || kind == "jfif";
}

// A JPEG made by libjpeg itself, which every build has; Qt may be built without its
// JPEG writer (the Windows one is).
void WriteJpeg(const std::string& path, const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    JpegLayout layout;
    layout.width = rgb.width();
    layout.height = rgb.height();
    // The callback refers to rgb and does not copy it, so it may run only while this function
    // does.
    layout.pixel = [&rgb](int x, int y, std::uint8_t* samples) {
        const QRgb colour = rgb.pixel(x, y);
        samples[0] = static_cast<std::uint8_t>(qRed(colour));
        samples[1] = static_cast<std::uint8_t>(qGreen(colour));
        samples[2] = static_cast<std::uint8_t>(qBlue(colour));
    };
    const std::vector<std::uint8_t> bytes = MakeJpeg(layout);
    WriteText(path, std::string(bytes.begin(), bytes.end()));
}
} // namespace

std::optional<QString> TRecorder::OpenFileName(QWidget*, const QString& filter,
                                               const QString& fileName) {
    openFilters.append(filter);
    openOffers.append(fileName);
    return NextAnswer(openAnswers, "Open");
}

std::optional<QString> TRecorder::SaveFileName(QWidget*, const QString& filter,
                                               const QString& fileName) {
    saveFilters.append(filter);
    saveOffers.append(fileName);
    return NextAnswer(saveAnswers, "Save");
}

bool TRecorder::AskYesNo(QWidget*, const QString& caption, const QString& text) {
    // Added before the queue is looked at, so this list keeps one entry per question even when no
    // answer was queued.
    risky.append(false);
    questionCaptions.append(caption);
    questions.append(text);
    if (closeAnswers.empty()) {
        ADD_FAILURE() << "unexpected question";
        return false;
    }
    const bool yes = closeAnswers.front();
    closeAnswers.pop_front();
    return yes;
}

bool TRecorder::AskRisky(QWidget* parent, const QString& caption, const QString& text) {
    const bool yes = AskYesNo(parent, caption, text);
    // AskYesNo has just appended false for this question; overwriting the last entry keeps the
    // flags in step with the questions.
    risky.last() = true;
    return yes;
}

QImage TestPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The masks wrap each channel into 0 to 255. At (10, 0) red is 370 & 255 = 114, green
            // is 50 and blue is 90.
            image.setPixel(
                x, y, qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 29) & 255, (x * y + 90) & 255));
        }
    }
    return image;
}

std::string WritePicture(const TempDir& dir, const std::string& name, const QImage& image,
                         const char* format) {
    std::string path = dir.File(name);
    if (IsJpeg(name, format)) {
        WriteJpeg(path, image);
    } else {
        // With a null format Qt picks its writer from the file's extension. A failed write marks
        // the test as failed, but the path is still returned.
        EXPECT_TRUE(image.save(QString::fromStdString(path), format, 95)) << path;
    }
    return path;
}

QImage Colours(const TBitmap& bitmap) {
    return ui::ToQImage(bitmap);
}

QImage CoreResult(const std::string& path, std::initializer_list<document::Operation> ops,
                  const document::FieldTexts& fields) {
    DocumentSteps steps;
    for (document::Operation op : ops) {
        steps.emplace_back(op, fields);
    }
    return Colours(ApplyThroughDocument(path, steps, nullptr, fields.edit2));
}

void ForgetFolders() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, "tonvik", "tonvik").clear();
}

QString QtFolder(const std::filesystem::path& path) {
    return QDir::fromNativeSeparators(QString::fromStdString(PathText(path)));
}

std::string TestInstanceKey() {
    return "TONVIK-UI-TEST-" + std::to_string(QCoreApplication::applicationPid());
}

void FormTest::SetUp() {
    // Comes before the window is built, so that folders stored by an earlier test do not reach it.
    ForgetFolders();
    auto recorder = std::make_unique<TRecorder>();
    // Taken before the move below, which leaves the local pointer empty.
    rec = recorder.get();
    form = std::make_unique<ui::TForm5>(std::move(recorder), TestInstanceKey());
    ASSERT_FALSE(form->TerminateRequested());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}

void FormTest::TearDown() {
    form.reset();
    rec = nullptr;
}

void FormTest::Click(const char* button) {
    QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
}

void FormTest::Key(const char* control, int key) {
    QTest::keyClick(Find<QWidget>(control), static_cast<Qt::Key>(key));
}

void FormTest::SetText(const char* edit, const QString& text) {
    // Unlike typing, setText does not emit textEdited; a test of what typing does has to send
    // keys.
    Find<QLineEdit>(edit)->setText(text);
}

void FormTest::Open(const std::string& path) {
    rec->openAnswers.push_back(QString::fromStdString(path));
    Click("Button1");
}

void FormTest::Choose(int index) {
    // Qt signals a change only when the index differs, so choosing the current entry again does
    // nothing.
    Find<QComboBox>("ComboBox1")->setCurrentIndex(index);
}

QImage FormTest::Shown() const {
    return form->findChild<ui::TPictureView*>("Image1")->Picture();
}

std::string FormTest::Picture(const std::string& name, int width, int height) {
    return WritePicture(dir, name, TestPicture(width, height));
}

} // namespace tonvik::testing
