// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "core/path_text.h"
#include "form_fixture.h"

namespace tonvik::testing {
namespace {

using FormSaveTest = FormTest;

// Saves pictures through the form's menu actions, then reads the files back to check their content
// and names and that the form's own state is unchanged. A test queues its dialog answers in
// rec->saveAnswers, and its yes or no in rec->closeAnswers, before it triggers the action, because
// the action asks for them while it runs. Afterwards it looks at the folder and at the filters,
// offers, questions and errors that rec gathered. ReadBack goes through CoreResult, so the form
// keeps its current document during the check.
QImage ReadBack(const std::string& path) {
    return CoreResult(path, {});
}

TEST_F(FormSaveTest, EachFormatIsWrittenWithItsExtensionAppended) {
    const std::string source = Picture("source.png");
    Open(source);
    Action("Negatyw2")->trigger();
    const QImage edited = Shown();
    struct Row {
        const char* action;
        const char* filter;
        const char* typed;
        const char* written;
        bool exact;
    };
    // An extension is appended unless the typed name already ends in one that suits the format:
    // "shot.JPG" and "shot.jpeg" stay, while "photo.png" saved as BMP becomes "photo.png.bmp". The
    // seven final names all differ, so no row runs into the question about replacing a file.
    const Row rows[] = {
        {"ZapiszjakoJPEG1", "Pliki JPEG (*.jpg)", "photo", "photo.jpg", false},
        {"ZapiszjakoJPEG1", "Pliki JPEG (*.jpg)", "shot.JPG", "shot.JPG", false},
        {"ZapiszjakoJPEG1", "Pliki JPEG (*.jpg)", "shot.jpeg", "shot.jpeg", false},
        {"ZapiszjakoPNG1", "Pliki PNG (*.png)", "photo", "photo.png", true},
        {"ZapiszjakoPNG1", "Pliki PNG (*.png)", "zdjecie.png", "zdjecie.png", true},
        {"ZapiszjakoBMP1", "Pliki BMP (*.bmp)", "photo", "photo.bmp", true},
        {"ZapiszjakoBMP1", "Pliki BMP (*.bmp)", "photo.png", "photo.png.bmp", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.written);
        rec->saveAnswers.push_back(QString::fromStdString(dir.File(row.typed)));
        Action(row.action)->trigger();
        EXPECT_EQ(rec->saveFilters.last(), row.filter);
        const std::string written = dir.File(row.written);
        // Reading back makes sense only if the file is there, so a missing one ends the test.
        ASSERT_TRUE(std::filesystem::exists(written));
        const QImage back = ReadBack(written);
        EXPECT_EQ(back.size(), edited.size());
        // JPEG changes pixels, so its rows compare only the size; PNG and BMP must return the
        // picture exactly.
        if (row.exact) {
            EXPECT_EQ(back, edited);
        }
    }
    EXPECT_EQ(rec->saveOffers[0], QtFolder(dir.Path()))
        << "the first save starts in the picture's folder";
    // An offer repeats what the row before it typed: index 1 holds the name from row 0, index 2
    // the one from row 1.
    EXPECT_EQ(rec->saveOffers[1], QString::fromStdString(dir.File("photo")))
        << "the name as given, without the appended extension";
    EXPECT_EQ(rec->saveOffers[2], QString::fromStdString(dir.File("shot.JPG")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("zdjecie.png.png")));
    EXPECT_EQ(form->Doc().Log().Text(), "\nNegatyw");
    // Saving does not make the copy the current file, so a reload would still read source.png.
    EXPECT_EQ(form->Doc().FileName(), source);
    EXPECT_EQ(Shown(), edited);
    EXPECT_EQ(rec->beeps, 1) << "only the load beeped";
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

// Names with letters no ANSI code page holds all of, in a folder of the same kind: the
// picture opens, is saved in each format, reloads, and a message names the file as it is.
TEST_F(FormSaveTest, PolishNamesOpenSaveAndReload) {
    // The folder has to exist before Picture can write into it.
    std::filesystem::create_directory(PathFromText(dir.File("Zdjęcia")));
    Open(Picture("Zdjęcia/żółw ąę.png"));
    ASSERT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
    Action("Negatyw2")->trigger();
    const QImage edited = Shown();
    for (const char* action : {"ZapiszjakoJPEG1", "ZapiszjakoPNG1", "ZapiszjakoBMP1"}) {
        // The same bare name serves all three formats; the appended extensions keep the files
        // apart, so nothing is replaced.
        rec->saveAnswers.push_back(QString::fromStdString(dir.File("Zdjęcia/kopia źdźbła")));
        Action(action)->trigger();
    }
    for (const char* extension : {".jpg", ".png", ".bmp"}) {
        const std::string written = dir.File(std::string("Zdjęcia/kopia źdźbła") + extension);
        SCOPED_TRACE(written);
        Open(written);
        EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
        // Both sides are turned into paths first, so the comparison is between paths and not
        // between spellings of the text.
        EXPECT_EQ(PathFromText(form->Doc().FileName()), PathFromText(written));
        EXPECT_EQ(Shown().size(), edited.size());
        if (std::string(extension) != ".jpg") {
            EXPECT_EQ(Shown(), edited);
        }
    }
    rec->errors.clear();
    // A missing file from outside is reported, unlike one chosen in the dialog, which gives a
    // message to search for the Polish names. Nothing was applied since the last load, so no
    // question about unsaved edits comes first.
    form->OpenFromOutside(QByteArray::fromStdString(dir.File("Zdjęcia/brak ść.png")));
    ASSERT_EQ(rec->errors.size(), 1);
    EXPECT_TRUE(rec->errors[0].contains("Zdjęcia") && rec->errors[0].contains("brak ść.png"))
        << rec->errors[0].toStdString();
}

TEST_F(FormSaveTest, CancelWritesNothingAndFailuresShowOneError) {
    Action("ZapiszjakoPNG1")->trigger();
    EXPECT_TRUE(rec->saveFilters.isEmpty()) << "with no picture the dialog is not opened";
    ASSERT_EQ(rec->errors.size(), 1);
    EXPECT_EQ(rec->errors[0], "Nie ma obrazu do zapisania: najpierw otwórz obraz");

    Open(Picture());
    rec->saveAnswers.push_back(QString());
    Action("ZapiszjakoBMP1")->trigger();
    // The used-up answer shows that the dialog did open and was cancelled, not that the save was
    // skipped.
    EXPECT_EQ(rec->saveAnswers.size(), 0u);

    const std::string existing = dir.File("keep.bmp");
    WriteText(existing, "old content");
    rec->saveAnswers.push_back(QString::fromStdString(dir.File("missing-folder/keep")));
    Action("ZapiszjakoBMP1")->trigger();
    // One error is from the save without a picture and one from the missing folder; the cancelled
    // save added none.
    EXPECT_EQ(rec->errors.size(), 2);
    EXPECT_EQ(std::filesystem::file_size(existing), 11u);
    // The two files are the opened picture and keep.bmp.
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path().string())).entryList(QDir::Files).size(), 2)
        << "no temporary file left behind";
}

// The question names the final name in quotes, is asked once with "Nie" as its default,
// and "Nie" writes nothing.
TEST_F(FormSaveTest, ReplacingAFileIsAskedOnceOnTheFinalName) {
    Open(Picture("source.bmp"));
    const std::string existing = dir.File("old.png");
    WriteText(existing, "old content");
    const QString question =
        QString("Plik „%1” już istnieje. Zastąpić?").arg(QString::fromStdString(existing));
    // "Nie" has to come first: it leaves the old file in place, so the second round can ask about
    // the same unchanged content before "Tak" overwrites it.
    for (bool yes : {false, true}) {
        // The typed name is "old", but the question is about old.png, so the look for an existing
        // file must follow the appending of the extension.
        rec->saveAnswers.push_back(QString::fromStdString(dir.File("old")));
        rec->closeAnswers.push_back(yes);
        Action("ZapiszjakoPNG1")->trigger();
        // The list is not cleared between rounds, so one question per save makes 1 and then 2.
        ASSERT_EQ(rec->questions.size(), yes ? 2 : 1);
        EXPECT_EQ(rec->questions.last(), question);
        EXPECT_EQ(rec->questionCaptions.last(), "Tonvik");
        EXPECT_TRUE(rec->risky.last());
        // "old content" is 11 bytes long. That size must remain after "Nie" and be gone after
        // "Tak", since a PNG is longer than that.
        EXPECT_EQ(std::filesystem::file_size(existing) == 11u, !yes);
    }
    EXPECT_EQ(ReadBack(existing), Shown());
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

// While a large picture is written the window goes on: its events are handled, the bar
// shows at the full height and the controls are off. Afterwards the window is as it was;
// a failed save shows its message and changes nothing.
TEST_F(FormSaveTest, SavingRunsInTheFrameOfALongOperation) {
    // With 2400 x 1800, or 4.32 million pixels, the save lasts long enough for the timer to fire
    // during it.
    Open(Picture("large.bmp", 2400, 1800));
    Action("Negatyw2")->trigger();
    const QImage edited = Shown();
    const std::string target = dir.File("large.png");
    struct Seen {
        bool barShown;
        bool buttonOn;
        int height;
        bool written;
    };
    std::vector<Seen> seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        seen.push_back({Find<QProgressBar>("ProgressBar1")->isVisible(),
                        Find<QPushButton>("Button1")->isEnabled(), form->ClientHeight(),
                        std::filesystem::exists(target)});
    });
    // A timer of 0 ms fires as soon as events are handled. The test runs no event loop of its own
    // between start and stop, so every sample comes from inside the trigger call.
    watch.start(0);
    rec->saveAnswers.push_back(QString::fromStdString(dir.File("large")));
    Action("ZapiszjakoPNG1")->trigger();
    watch.stop();
    ASSERT_FALSE(seen.empty()) << "the window's events were handled while it saved";
    // Only the first sample is checked, as a later one may be taken when the file is already in
    // place.
    EXPECT_TRUE(seen.front().barShown);
    EXPECT_FALSE(seen.front().buttonOn);
    EXPECT_EQ(seen.front().height, ui::TForm5::kFullHeight);
    EXPECT_FALSE(seen.front().written);
    EXPECT_FALSE(Find<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_TRUE(Find<QPushButton>("Button1")->isEnabled());
    EXPECT_EQ(form->ClientHeight(), ui::TForm5::kCompactHeight);
    EXPECT_EQ(ReadBack(target), edited);
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();

    // The second save goes to a folder that does not exist, to show that the window recovers after
    // a failure just as after a success.
    rec->saveAnswers.push_back(QString::fromStdString(dir.File("missing-folder/large")));
    Action("ZapiszjakoPNG1")->trigger();
    ASSERT_EQ(rec->errors.size(), 1);
    EXPECT_TRUE(rec->errors[0].startsWith("Nie można zapisać pliku"))
        << rec->errors[0].toStdString();
    EXPECT_FALSE(Find<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_TRUE(Find<QPushButton>("Button1")->isEnabled());
    EXPECT_EQ(form->ClientHeight(), ui::TForm5::kCompactHeight);
    EXPECT_EQ(form->Doc().Log().Text(), "\nNegatyw");
    EXPECT_EQ(Shown(), edited);
    // The file from the first save must survive the failed one.
    EXPECT_EQ(ReadBack(target), edited);
}

// Enter or Escape in haste keeps the file.
TEST(RiskyQuestionTest, HasTheQuestionIconAndNoAsDefaultAndEscape) {
    // The box is built without a form and never shown, so its settings can be read directly.
    const auto box = ui::MakeRiskyQuestion(nullptr, "Tonvik", "Plik „/a/b.png” już istnieje.");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->windowTitle(), "Tonvik");
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
    // Plain text keeps a file name with characters such as < from being taken for markup.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

TEST_F(FormSaveTest, TheIconItemIsNeverShownAndDoesNothing) {
    Open(Picture());
    Action("ZapiszjakoICO1")->trigger();
    // A picture is loaded by now, so the item stays hidden even when there is something to save.
    EXPECT_FALSE(Action("ZapiszjakoICO1")->isVisible());
    // An empty filter list means that no save dialog was opened.
    EXPECT_TRUE(rec->saveFilters.isEmpty());
    EXPECT_TRUE(rec->errors.isEmpty());
}

} // namespace
} // namespace tonvik::testing
