// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <functional>

#include "form_fixture.h"
#include "support/pictures.h"

namespace tonvik::testing {
namespace {

using FormOutsideTest = FormTest;

// The path `tonvik FILE` passes, relative to the working folder as a user types it.
TEST_F(FormOutsideTest, AFileFromTheCommandLineOpensAsOtworzWould) {
    const std::string path = Picture("start.png");
    Action("Zastosuj1")->trigger(); // a line in the log, emptied by the load
    const QString relative = QDir::current().relativeFilePath(QString::fromStdString(path));
    form->OpenFromOutside(QFile::encodeName(relative));
    EXPECT_EQ(form->Doc().FileName(), path) << "kept whole, for a later reload";
    EXPECT_EQ(Shown(), CoreResult(path, {}));
    EXPECT_EQ(form->Doc().Log().Text(), "");
    EXPECT_EQ(rec->beeps, 1);
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

TEST_F(FormOutsideTest, AFileThatCannotBeReadLeavesTheEmptyWindowAndOneError) {
    const std::string damaged = dir.File("damaged.jpg");
    WriteText(damaged, "not a picture");
    for (const std::string& path : {damaged, dir.File("missing.png")}) {
        SCOPED_TRACE(path);
        rec->errors.clear();
        form->OpenFromOutside(QByteArray::fromStdString(path));
        EXPECT_EQ(rec->errors.size(), 1);
        EXPECT_TRUE(Shown().isNull());
        EXPECT_TRUE(form->Doc().Work().Empty());
        EXPECT_EQ(rec->beeps, 0);
    }
}

// A drop as the desktop delivers it, at the middle of `target`.
bool Drop(QWidget* target, const QMimeData& data) {
    const QPointF at = QPointF(target->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QTest::qWait(20);
    return drop.isAccepted();
}

QMimeData* Files(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    data->setUrls(urls);
    return data;
}

TEST_F(FormOutsideTest, ADroppedPictureOpensAndAnythingElseDoesNothing) {
    const QString first = QString::fromStdString(Picture("first.bmp"));
    const QString second = QString::fromStdString(Picture("second.jpg", 30, 20));
    const QString text = QString::fromStdString(dir.File("notes.txt"));
    WriteText(text.toStdString(), "hello");
    QWidget* view = Find<QWidget>("Image1");

    const std::unique_ptr<QMimeData> plain(new QMimeData);
    plain->setText("just words");
    const std::unique_ptr<QMimeData> notPicture(Files({text}));
    const std::unique_ptr<QMimeData> twoFiles(Files({first, second}));
    const std::unique_ptr<QMimeData> gone(Files({QString::fromStdString(dir.File("gone.png"))}));
    for (const QMimeData* data : {plain.get(), notPicture.get(), twoFiles.get(), gone.get()}) {
        EXPECT_FALSE(Drop(view, *data));
    }
    EXPECT_TRUE(Shown().isNull());
    EXPECT_EQ(rec->beeps, 0);

    const std::unique_ptr<QMimeData> picture(Files({first}));
    EXPECT_TRUE(Drop(view, *picture));
    EXPECT_EQ(QString::fromStdString(form->Doc().FileName()), first);
    EXPECT_EQ(Shown(), CoreResult(first.toStdString(), {}));

    // Over a field too: the picture opens and the field's text stays.
    const std::unique_ptr<QMimeData> other(Files({second}));
    QLineEdit* edit1 = Find<QLineEdit>("Edit1");
    EXPECT_TRUE(Drop(edit1, *other));
    EXPECT_EQ(QString::fromStdString(form->Doc().FileName()), second);
    EXPECT_EQ(Shown().size(), QSize(30, 20));
    EXPECT_EQ(edit1->text(), "20");
    EXPECT_EQ(rec->beeps, 2);
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

#ifndef _WIN32 // Windows names are UTF-16, which UTF-8 always carries
// A name that is not UTF-8 (made on a system of another encoding) opens like any other:
// the window keeps the file system's bytes from where a name comes in to the file.
TEST_F(FormOutsideTest, ANameThatIsNotUtf8OpensFromTheCommandLineAndFromADrop) {
    const std::string latin2 = dir.File("zdj\xEA"
                                        "cie.bmp");
    const std::string other = dir.File("\xFF\xFE.bmp");
    WriteBmpFile(latin2, RandomPicture(20, 10, 1));
    WriteBmpFile(other, RandomPicture(12, 7, 2));

    form->OpenFromOutside(QByteArray::fromStdString(latin2));
    EXPECT_EQ(form->Doc().FileName(), latin2);
    EXPECT_EQ(Shown(), CoreResult(latin2, {}));

    auto dropped = std::make_unique<QMimeData>();
    dropped->setUrls(
        {QUrl::fromEncoded("file://" + QByteArray::fromStdString(other).toPercentEncoding("/"))});
    EXPECT_TRUE(Drop(Find<QWidget>("Image1"), *dropped));
    EXPECT_EQ(form->Doc().FileName(), other);
    EXPECT_EQ(Shown(), CoreResult(other, {}));
    EXPECT_EQ(rec->beeps, 2);
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}
#endif

// Unsaved edits meet a file from outside: the question comes first, "Nie" keeps the
// picture, its log and its undo steps, "Tak" opens the file. After a save, or with
// nothing applied since the load, the file opens without a question.
TEST_F(FormOutsideTest, UnsavedEditsAreGivenUpOnlyWhenTheUserSaysTak) {
    const std::string first = Picture("first.bmp");
    const QString second = QString::fromStdString(Picture("second.png", 30, 20));
    const std::unique_ptr<QMimeData> drag(Files({second}));
    const struct {
        const char* way;
        std::function<void()> bring;
    } ways[] = {
        {"drop", [&] { EXPECT_TRUE(Drop(Find<QWidget>("Image1"), *drag)); }},
        {"command line or hand-over", [&] { form->OpenFromOutside(QFile::encodeName(second)); }},
    };
    for (const auto& way : ways) {
        for (const bool tak : {false, true}) {
            SCOPED_TRACE(std::string(way.way) + (tak ? ": Tak" : ": Nie"));
            Open(first);
            Action("Zastosuj1")->trigger();
            const QImage edited = Shown();
            const std::string log = form->Doc().Log().Text();
            rec->questions.clear();
            rec->questionCaptions.clear();
            rec->closeAnswers = {tak};
            way.bring();
            EXPECT_EQ(
                rec->questions,
                QStringList{"Obraz został zmieniony. Otworzyć „second.png” i porzucić zmiany?"});
            EXPECT_EQ(rec->questionCaptions, QStringList{"Tonvik"});
            if (tak) {
                EXPECT_EQ(QString::fromStdString(form->Doc().FileName()), second);
                EXPECT_EQ(Shown(), CoreResult(second.toStdString(), {}));
                EXPECT_EQ(form->Doc().Log().Text(), "");
            } else {
                EXPECT_EQ(form->Doc().FileName(), first);
                EXPECT_EQ(Shown(), edited);
                EXPECT_EQ(form->Doc().Log().Text(), log);
                Action("Cofnij1")->trigger();
                EXPECT_EQ(Shown(), CoreResult(first, {})) << "the undo steps are kept";
            }
        }
    }

    rec->questions.clear();
    Open(first);
    form->OpenFromOutside(QFile::encodeName(second));
    Action("Zastosuj1")->trigger();
    rec->saveAnswers = {QString::fromStdString(dir.File("saved.png"))};
    Action("ZapiszjakoPNG1")->trigger();
    form->OpenFromOutside(QByteArray::fromStdString(first));
    EXPECT_TRUE(rec->questions.isEmpty()) << rec->questions.join("\n").toStdString();
    EXPECT_EQ(form->Doc().FileName(), first);
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

// The desktop hands over every file of the types the entry lists, whatever its name:
// such a file is read by its content. Anything else is refused in words, and the
// picture, its log and the file a reload reads stay.
TEST_F(FormOutsideTest, AFileFromOutsideIsReadByItsContentWhereItsNameDoesNotSay) {
    const QImage picture = TestPicture(12, 9);
    const struct {
        const char* name;
        const char* format;
        QSize shown; // an icon is shown at the size Edit2 asks for, 256 by default
    } named[] = {
        {"photo.jpe", "JPEG", {12, 9}},      {"photo.jfif", "JPEG", {12, 9}},
        {"scan.dib", "BMP", {12, 9}},        {"camera-0001", "JPEG", {12, 9}},
        {"drawing.PNG.bak", "PNG", {12, 9}}, {"app-icon", "ICO", {256, 256}},
    };
    for (const auto& file : named) {
        SCOPED_TRACE(file.name);
        const std::string path = WritePicture(dir, file.name, picture, file.format);
        form->OpenFromOutside(QByteArray::fromStdString(path));
        EXPECT_EQ(form->Doc().FileName(), path);
        EXPECT_EQ(Shown().size(), file.shown);
        Key("Edit1", Qt::Key_F1); // a reload reads it the same way
        EXPECT_EQ(Shown().size(), file.shown);
    }
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();

    const std::string kept = Picture("kept.bmp");
    form->OpenFromOutside(QByteArray::fromStdString(kept));
    Action("Zastosuj1")->trigger();
    const QImage edited = Shown();
    const std::string log = form->Doc().Log().Text();
    const std::string webp = dir.File("animation.webp");
    WriteText(webp, "RIFF\x24\x01\x02\x03WEBPVP8 ");
    rec->closeAnswers = {true};
    form->OpenFromOutside(QByteArray::fromStdString(webp));
    ASSERT_EQ(rec->errors.size(), 1);
    EXPECT_EQ(rec->errors.front(), "Tonvik nie potrafi odczytać pliku „" +
                                       QString::fromStdString(webp) +
                                       "”: to nie jest plik JPEG, PNG, BMP ani ikona");
    EXPECT_EQ(Shown(), edited);
    EXPECT_EQ(form->Doc().Log().Text(), log);
    EXPECT_EQ(form->Doc().FileName(), kept);
    const std::unique_ptr<QMimeData> drag(Files({QString::fromStdString(webp)}));
    EXPECT_FALSE(Drop(Find<QWidget>("Image1"), *drag)) << "not taken, so nothing to lose";
}

} // namespace
} // namespace tonvik::testing
