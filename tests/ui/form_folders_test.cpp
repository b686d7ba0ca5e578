// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QSettings>
#include <filesystem>

#include "form_fixture.h"
#include "ui/file_dialogs.h"

namespace tonvik::testing {
namespace {

using FormFoldersTest = FormTest;

QSettings Remembered() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "tonvik", "tonvik");
}

TEST(UsableFolderTest, PseudoFileSystemsAndGoneFoldersAreNotStartedIn) {
    const TempDir dir;
    struct Case {
        QString folder;
        bool usable;
    };
    const Case cases[] = {
        {QtFolder(dir.Path()), true},
        {QDir::homePath(), true},
#ifndef _WIN32
        {"/proc", false},
        {"/proc/self", false},
        {"/sys/kernel", false},
        {"/dev", false},
        {"/dev/fd", false},
#endif
        {QtFolder(dir.Path() / "gone"), false},
        {"", false},
        {"/processes-are-not-here", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::UsableFolder(c.folder), c.usable) << c.folder.toStdString();
    }
}

#ifndef _WIN32 // Windows has no pseudo file systems
// "Zapisz jako" into /proc fails with its message; the folder is not remembered, and the
// next dialog starts where the picture is, not in /proc.
TEST_F(FormFoldersTest, AFailedSaveLeavesTheRememberedFolderAlone) {
    const TempDir other;
    Open(Picture());
    rec->saveAnswers.push_back(QString::fromStdString(other.File("first")));
    Action("ZapiszjakoPNG1")->trigger();
    ASSERT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
    EXPECT_EQ(Remembered().value("folders/save").toString(), QtFolder(other.Path()));

    rec->saveAnswers.push_back("/proc/x");
    Action("ZapiszjakoPNG1")->trigger();
    ASSERT_EQ(rec->errors.size(), 1);
    EXPECT_TRUE(rec->errors[0].contains("„/proc/x.png”")) << rec->errors[0].toStdString();
    EXPECT_EQ(Remembered().value("folders/save").toString(), QtFolder(other.Path()));

    rec->saveAnswers.push_back(QString());
    Action("ZapiszjakoPNG1")->trigger();
    EXPECT_EQ(rec->saveOffers.last(), QString::fromStdString(dir.File("x")))
        << "the name kept, in the picture's folder";

    // After a restart, a /proc remembered by an older version is not started in either.
    Remembered().setValue("folders/save", "/proc");
    Remembered().setValue("folders/open", "/proc/self");
    form.reset();
    rec = nullptr;
    auto recorder = std::make_unique<TRecorder>();
    rec = recorder.get();
    form = std::make_unique<ui::TForm5>(std::move(recorder), TestInstanceKey());
    rec->openAnswers.push_back(QString());
    Click("Button1");
    EXPECT_EQ(rec->openOffers.last(), QDir::homePath());
}
#endif

// With no picture open, a dialog starts where the last file of its kind was opened or
// saved; a folder gone since gives the home folder. A cancelled or failed open
// remembers nothing.
TEST_F(FormFoldersTest, AGoneFolderGivesTheHomeFolder) {
    const std::filesystem::path gone = dir.Path() / "gone";
    std::filesystem::create_directory(gone);
    Remembered().setValue("folders/open", QtFolder(gone));
    rec->openAnswers.push_back(QString());
    Click("Button1");
    EXPECT_EQ(rec->openOffers.last(), QtFolder(gone));

    std::filesystem::remove(gone);
    rec->openAnswers.push_back(QString());
    Click("Button1");
    EXPECT_EQ(rec->openOffers.last(), QDir::homePath());

    const TempDir broken;
    const std::string damaged = broken.File("damaged.png");
    WriteText(damaged, "not a PNG");
    Open(damaged);
    EXPECT_EQ(rec->errors.size(), 1);
    EXPECT_EQ(Remembered().value("folders/open").toString(), QtFolder(gone));
}

// A picture opened from outside (the command line, a hand-over, a drop) sets where both
// dialogs start, over the folders they were last answered in.
TEST_F(FormFoldersTest, DialogsStartInTheFolderOfTheOpenPicture) {
    const TempDir first;
    const TempDir second;
    rec->openAnswers.push_back(
        QString::fromStdString(WritePicture(first, "a.bmp", TestPicture(8, 8))));
    Click("Button1");
    rec->saveAnswers.push_back(QString::fromStdString(dir.File("saved")));
    Action("ZapiszjakoBMP1")->trigger();
    EXPECT_EQ(rec->saveOffers.last(), QtFolder(first.Path()));
    rec->saveAnswers.push_back(QString());
    Action("ZapiszjakoBMP1")->trigger();
    EXPECT_EQ(rec->saveOffers.last(), QString::fromStdString(dir.File("saved")))
        << "for the same picture the dialog offers the name it was given";

    form->OpenFromOutside(
        QByteArray::fromStdString(WritePicture(second, "b.bmp", TestPicture(8, 8))));
    rec->openAnswers.push_back(QString());
    Click("Button1");
    EXPECT_EQ(rec->openOffers.last(), QtFolder(second.Path()));
    rec->saveAnswers.push_back(QString());
    Action("ZapiszjakoBMP1")->trigger();
    EXPECT_EQ(rec->saveOffers.last(), QtFolder(second.Path()));
    EXPECT_EQ(Remembered().value("folders/open").toString(), QtFolder(second.Path()));
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

} // namespace
} // namespace tonvik::testing
