// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QProcess>
#include <QTest>
#include <atomic>
#include <optional>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "form_fixture.h"
#include "instance/instance_channel.h"
#include "support/pictures.h"
#include "ui/picture_view.h"

extern char** environ;

namespace tonvik::testing {
namespace {

// What a copy that crashed leaves behind: a socket file nobody listens on.
void LeaveStaleSocket(const QString& name) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(fd);
    ASSERT_TRUE(QFile::exists(name));
}

// The window of this test process is the running copy, under the program's own lock
// name in the test's runtime folder; the real program, started beside it, is the later
// copy.
class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetFolders();
        LeaveStaleSocket(instance::InstanceSocketName(ui::TForm5::kInstanceKey));
        auto recorder = std::make_unique<TRecorder>();
        rec = recorder.get();
        form = std::make_unique<ui::TForm5>(std::move(recorder));
        ASSERT_FALSE(form->TerminateRequested());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Starts `tonvik args...` and waits for it, handling this window's events meanwhile.
    int Later(const QStringList& args,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        QProcess later;
        later.setProcessEnvironment(env);
        later.start(TONVIK_APP_PATH, args);
        EXPECT_TRUE(later.waitForStarted(10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return later.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        QTest::qWait(50); // the file is opened once the later copy has its answer
        return later.exitCode();
    }

    TempDir dir;
    TRecorder* rec = nullptr;
    std::unique_ptr<ui::TForm5> form;
};

TEST_F(HandOverTest, ALaterCopyHandsItsFileToTheRunningWindowAndEnds) {
    const std::string path = WritePicture(dir, "handed.png", TestPicture(20, 10));
    EXPECT_EQ(Later({QString::fromStdString(path)}), 0);
    EXPECT_EQ(form->Doc().FileName(), path);
    EXPECT_EQ(form->findChild<ui::TPictureView*>("Image1")->Picture(), CoreResult(path, {}));
    EXPECT_EQ(rec->beeps, 1);

    EXPECT_EQ(Later({}), 0) << "without a file: only brought to the front";
    EXPECT_EQ(form->Doc().FileName(), path);
    EXPECT_EQ(rec->beeps, 1);

    EXPECT_EQ(Later({QString::fromStdString(dir.File("missing.png"))}), 0);
    EXPECT_EQ(rec->errors.size(), 1) << "the running window says it once";
    EXPECT_EQ(form->Doc().FileName(), path);
}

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

// The launcher's tokens travel with the file, whatever bytes the file name holds.
TEST(HandOverChannel, TheFileAndTheLaunchTokensArriveUnchanged) {
    const std::string key = "TONVIK-CHANNEL-" + std::to_string(getpid());
    instance::TInstanceServer server(key, nullptr);
    ASSERT_TRUE(server.Listen());
    std::optional<instance::THandOver> received;
    QObject::connect(&server, &instance::TInstanceServer::Received,
                     [&](const instance::THandOver& handOver) { received = handOver; });
    const instance::THandOver sent{"/tmp/a b\n%c.jpg", "kde-launch 1_TIME123", "tok:en=1"};
    std::atomic<bool> taken = false;
    std::thread later([&] { taken = instance::HandOver(key, sent, 10000); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.has_value(); }, 10000));
    later.join();
    EXPECT_TRUE(taken);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->path, sent.path);
    EXPECT_EQ(received->startupId, sent.startupId);
    EXPECT_EQ(received->activationToken, sent.activationToken);
}

} // namespace
} // namespace tonvik::testing
