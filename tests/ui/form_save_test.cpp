#include <QDir>
#include <filesystem>

#include "form_fixture.h"

namespace tonvik::testing {
namespace {

using FormSaveTest = FormTest;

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
        ASSERT_TRUE(std::filesystem::exists(written));
        const QImage back = ReadBack(written);
        EXPECT_EQ(back.size(), edited.size());
        if (row.exact) {
            EXPECT_EQ(back, edited);
        }
    }
    EXPECT_EQ(rec->saveOffers[0], "");
    EXPECT_EQ(rec->saveOffers[1], QString::fromStdString(dir.File("photo")))
        << "the name as given, without the appended extension";
    EXPECT_EQ(rec->saveOffers[2], QString::fromStdString(dir.File("shot.JPG")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("zdjecie.png.png")));
    EXPECT_EQ(form->Doc().Log().Text(), "\nNegatyw");
    EXPECT_EQ(form->Doc().FileName(), source);
    EXPECT_EQ(Shown(), edited);
    EXPECT_EQ(rec->beeps, 1) << "only the load beeped";
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

TEST_F(FormSaveTest, CancelWritesNothingAndFailuresShowOneError) {
    Action("ZapiszjakoPNG1")->trigger();
    EXPECT_TRUE(rec->saveFilters.isEmpty()) << "with no picture the dialog is not opened";
    ASSERT_EQ(rec->errors.size(), 1);
    EXPECT_EQ(rec->errors[0], "Nie ma obrazu do zapisania: najpierw otwórz obraz");

    Open(Picture());
    rec->saveAnswers.push_back(QString());
    Action("ZapiszjakoBMP1")->trigger();
    EXPECT_EQ(rec->saveAnswers.size(), 0u);

    const std::string existing = dir.File("keep.bmp");
    WriteText(existing, "old content");
    rec->saveAnswers.push_back(QString::fromStdString(dir.File("missing-folder/keep")));
    Action("ZapiszjakoBMP1")->trigger();
    EXPECT_EQ(rec->errors.size(), 2);
    EXPECT_EQ(std::filesystem::file_size(existing), 11u);
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path().string())).entryList(QDir::Files).size(), 2)
        << "no temporary file left behind";
}

// The question names the final name, is asked once, and "Nie" writes nothing.
TEST_F(FormSaveTest, ReplacingAFileIsAskedOnceOnTheFinalName) {
    Open(Picture("source.bmp"));
    const std::string existing = dir.File("old.png");
    WriteText(existing, "old content");
    const QString question =
        QString("Plik %1 już istnieje. Zastąpić?").arg(QString::fromStdString(existing));
    for (bool yes : {false, true}) {
        rec->saveAnswers.push_back(QString::fromStdString(dir.File("old")));
        rec->closeAnswers.push_back(yes);
        Action("ZapiszjakoPNG1")->trigger();
        ASSERT_EQ(rec->questions.size(), yes ? 2 : 1);
        EXPECT_EQ(rec->questions.last(), question);
        EXPECT_EQ(rec->questionCaptions.last(), "Tonvik");
        EXPECT_EQ(std::filesystem::file_size(existing) == 11u, !yes);
    }
    EXPECT_EQ(ReadBack(existing), Shown());
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

TEST_F(FormSaveTest, TheIconItemIsNeverShownAndDoesNothing) {
    Open(Picture());
    Action("ZapiszjakoICO1")->trigger();
    EXPECT_FALSE(Action("ZapiszjakoICO1")->isVisible());
    EXPECT_TRUE(rec->saveFilters.isEmpty());
    EXPECT_TRUE(rec->errors.isEmpty());
}

} // namespace
} // namespace tonvik::testing
