// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QLineEdit>
#include <QTest>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "form_fixture.h"

namespace tonvik::testing {
namespace {

using document::Operation;
using FormOpenTest = FormTest;

// Opens and reloads pictures through the form and checks what each attempt leaves behind: the
// picture shown, the document's file name and log, and the beeps and errors gathered in rec. A
// load that succeeds empties the log and beeps once; a damaged file adds one error and keeps
// picture and log; a missing file or a cancelled dialog changes nothing. Many tests therefore
// apply an edit first, so that a picture or log replaced by mistake would show.
TEST_F(FormOpenTest, OpensEveryFormatByItsExtensionAndShowsIt) {
    const QImage picture = TestPicture(40, 30);
    struct Row {
        const char* name;
        const char* qtFormat;
    };
    // The rows cover both JPEG spellings, mixed case, and a name with two dots, where the last
    // extension counts. The format is passed to the writer separately, so the content is right
    // however the name is spelled.
    const Row rows[] = {{"a.bmp", "BMP"},  {"b.png", "PNG"},       {"c.jpg", "JPG"},
                        {"d.jpeg", "JPG"}, {"PHOTO.JPG", "JPG"},   {"e.Jpeg", "JPG"},
                        {"x.PNG", "PNG"},  {"name.tar.png", "PNG"}};
    int beeps = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = WritePicture(dir, row.name, picture, row.qtFormat);
        Action("Zastosuj1")->trigger(); // a line in the log, emptied by the load
        Open(path);
        EXPECT_EQ(rec->openFilters.last(),
                  "Pliki JPEG PNG BMP (*.jpg *.jpeg *.png *.bmp *.ico);;Wszystkie pliki (*)");
        EXPECT_EQ(form->Doc().FileName(), path);
        // JPEG loses detail, so the expected picture is decoded from the same file instead of
        // being compared with the one written. The size is exact in either case.
        EXPECT_EQ(Shown(), CoreResult(path, {}));
        EXPECT_EQ(Shown().size(), QSize(40, 30));
        EXPECT_EQ(form->Doc().Log().Text(), "");
        // The running count allows exactly one beep per load, so it stands at 8 after the eight
        // rows.
        EXPECT_EQ(rec->beeps, ++beeps);
    }
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

TEST_F(FormOpenTest, AnIconIsLoadedAtTheSizeInEdit2) {
    const std::string path = WritePicture(dir, "logo.ico", TestPicture(32, 32), "ICO");
    // The icon is stored at 32 x 32 but shown at 256 x 256: the field decides the size, not the
    // file.
    Open(path);
    EXPECT_EQ(Shown().size(), QSize(256, 256)) << "Edit2 \"0\" means 256";
    SetText("Edit2", "48");
    Click("Button3");
    EXPECT_EQ(Shown().size(), QSize(48, 48));
    EXPECT_EQ(form->Doc().IconSize(), 48);
    EXPECT_EQ(rec->beeps, 2);

    // A size that is not a number stops the reload with an error, so there is no third beep and
    // the 48 x 48 picture stays.
    SetText("Edit2", "abc");
    Click("Button3");
    EXPECT_EQ(rec->errors.size(), 1);
    EXPECT_EQ(Shown().size(), QSize(48, 48));
    EXPECT_EQ(rec->beeps, 2);
}

TEST_F(FormOpenTest, EveryReloadReadsTheFileAgainAndEmptiesTheLog) {
    const std::string path = Picture();
    Open(path);
    const QImage original = Shown();
    // Seven ways lead to the same reload: the button, a menu action, and F1 in each of the four
    // edit fields and the combo box.
    const std::function<void()> reloads[] = {
        [&] { Click("Button3"); },
        [&] { Action("Wyostrzyj1")->trigger(); },
        [&] { Key("Edit1", Qt::Key_F1); },
        [&] { Key("Edit2", Qt::Key_F1); },
        [&] { Key("Edit3", Qt::Key_F1); },
        [&] { Key("Edit4", Qt::Key_F1); },
        [&] { Key("ComboBox1", Qt::Key_F1); },
    };
    int beeps = rec->beeps;
    for (const auto& reload : reloads) {
        Action("Negatyw2")->trigger();
        // If the edit had changed nothing, the reload would prove nothing, so the test stops here.
        // A single "Negatyw" in the log also shows that the previous round emptied it.
        ASSERT_NE(Shown(), original);
        ASSERT_EQ(form->Doc().Log().Text(), "\nNegatyw");
        reload();
        EXPECT_EQ(Shown(), original);
        EXPECT_EQ(form->Doc().Log().Text(), "");
        EXPECT_EQ(rec->beeps, ++beeps);
    }
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

TEST_F(FormOpenTest, AnUnknownExtensionOnlyEmptiesTheLogAndBeeps) {
    Open(Picture());
    const QImage before = Shown();
    for (const char* name : {"picture.gif", "README"}) {
        SCOPED_TRACE(name);
        const std::string other = dir.File(name);
        WriteText(other, "GIF89a");
        Action("Negatyw2")->trigger();
        const QImage changed = Shown();
        const int beeps = rec->beeps;
        Open(other);
        EXPECT_EQ(form->Doc().Log().Text(), "");
        EXPECT_EQ(rec->beeps, beeps + 1);
        EXPECT_EQ(Shown(), changed) << "the picture stays as it was";
        // The file name moves on to the new file even though the picture on show came from another
        // one.
        EXPECT_EQ(form->Doc().FileName(), other);
        Action("Negatyw2")->trigger(); // back to the original colours
    }
    // Each round applied the negative twice, which cancels out, so any difference here would come
    // from opening the unknown files.
    EXPECT_EQ(Shown(), before);
    EXPECT_TRUE(rec->errors.isEmpty());
}

TEST_F(FormOpenTest, AMissingFileOrACancelledDialogDoesNothing) {
    Click("Button3"); // nothing opened yet
    Key("Edit1", Qt::Key_F1);
    // A null string stands for a dialog the user cancelled.
    rec->openAnswers.push_back(QString());
    Click("Button1");
    EXPECT_EQ(form->Doc().FileName(), "");

    const std::string path = Picture();
    Open(path);
    Action("Negatyw2")->trigger();
    const QImage changed = Shown();
    // The document still names this file, so Button3 now asks for a reload of something that is
    // gone.
    std::filesystem::remove(path);
    Click("Button3");
    Open(dir.File("nowhere.png"));
    EXPECT_EQ(rec->beeps, 1);
    EXPECT_EQ(form->Doc().Log().Text(), "\nNegatyw");
    EXPECT_EQ(Shown(), changed);
    EXPECT_TRUE(rec->errors.isEmpty());
}

TEST_F(FormOpenTest, ADamagedFileShowsOneErrorAndKeepsThePicture) {
    Open(Picture());
    Action("Negatyw2")->trigger();
    const QImage changed = Shown();
    for (const char* name : {"broken.png", "broken.jpg", "broken.bmp", "broken.ico"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        // The length 18 is the 8 bytes of the PNG signature plus the 10 of "not really". Under the
        // other three names the content also contradicts the extension.
        WriteText(path, std::string("\x89PNG\r\n\x1a\nnot really", 18));
        const int errors = rec->errors.size();
        Open(path);
        EXPECT_EQ(rec->errors.size(), errors + 1);
        EXPECT_FALSE(rec->errors.last().isEmpty());
        EXPECT_EQ(Shown(), changed);
        EXPECT_EQ(form->Doc().Log().Text(), "\nNegatyw");
        EXPECT_EQ(form->Doc().FileName(), path) << "a reload reads the file chosen last";
    }
    EXPECT_EQ(rec->beeps, 1);
}

#ifndef _WIN32
// A named pipe would make reading wait for a writer that never comes; a device may never
// end. Each is refused at once with one message, however it is opened.
TEST_F(FormOpenTest, APipeOrADeviceIsRefusedAtOnceWithOneMessage) {
    Open(Picture());
    const QImage shown = Shown();
    const std::string pipe = dir.File("pipe.png");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string device = dir.File("device.jpg");
    // The link gives an endless device a picture's extension, so the name alone gives no reason to
    // refuse it.
    std::filesystem::create_symlink("/dev/zero", device);
    const std::function<void(const std::string&)> ways[] = {
        [&](const std::string& path) { Open(path); },
        [&](const std::string& path) { form->OpenFromOutside(QByteArray::fromStdString(path)); },
    };
    for (const auto& open : ways) {
        for (const std::string& path : {pipe, device}) {
            SCOPED_TRACE(path);
            // Cleared each time so that the whole list can be compared: one message for each of
            // the 2 x 2 combinations.
            rec->errors.clear();
            open(path);
            EXPECT_EQ(rec->errors,
                      QStringList{"Nie można otworzyć pliku „" + QString::fromStdString(path) +
                                  "”: to nie jest zwykły plik"});
            EXPECT_EQ(Shown(), shown);
        }
    }
    EXPECT_EQ(rec->beeps, 1);
}
#endif

} // namespace
} // namespace tonvik::testing
