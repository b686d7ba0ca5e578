// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <spawn.h>
#include <sys/wait.h>

#include "hand_over_fixture.h"
#include "support/pictures.h"
#include "ui/picture_view.h"

extern char** environ;

namespace tonvik::testing {
namespace {

// A name that is not UTF-8 reaches the running window byte for byte (a Qt text could not
// carry it), so the later copy is started with the bytes themselves.
TEST_F(HandOverTest, ANameThatIsNotUtf8IsHandedOverWhole) {
    const std::string path = dir.File("zdj\xEA"
                                      "cie.bmp");
    WriteBmpFile(path, RandomPicture(20, 10, 1));
    std::string program = TONVIK_APP_PATH;
    std::string file = path;
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t later = -1;
    ASSERT_EQ(posix_spawn(&later, program.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = -1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return waitpid(later, &status, WNOHANG) == later; }, 30000));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    QTest::qWait(50);
    EXPECT_EQ(form->Doc().FileName(), path);
    EXPECT_EQ(form->findChild<ui::TPictureView*>("Image1")->Picture(), CoreResult(path, {}));
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

// Started from a shell with no desktop (ssh, a terminal outside the session): the later
// copy could not show a window, and needs none to hand its file over.
TEST_F(HandOverTest, ALaterCopyWithoutADisplayStillHandsItsFileOver) {
    const std::string path = WritePicture(dir, "remote.bmp", TestPicture(6, 4));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(name);
    }
    env.insert("QT_QPA_PLATFORM", "xcb");
    EXPECT_EQ(Later({QString::fromStdString(path)}, env), 0);
    EXPECT_EQ(form->Doc().FileName(), path);
    EXPECT_EQ(form->findChild<ui::TPictureView*>("Image1")->Picture(), CoreResult(path, {}));
}

} // namespace
} // namespace tonvik::testing
