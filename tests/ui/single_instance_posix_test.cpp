// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "form_fixture.h"
#include "instance/instance_lock.h"
#include "support/temp_dir.h"

namespace tonvik::testing {
namespace {

// Runs the built program in a runtime folder of its own, so that it neither meets the
// user's running copy nor another test.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Path().string()));
    }

    std::unique_ptr<QProcess> Start() {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->start(TONVIK_APP_PATH, {});
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // True once some process holds the program's lock.
    bool LockHeld() const {
        const std::string path = (runtime.Path() / "EFEKT2023TONVIK.lock").string();
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
        return held;
    }

    bool WaitForLock(QProcess& owner) const {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000 && owner.state() == QProcess::Running) {
            if (LockHeld()) {
                return true;
            }
            QThread::msleep(20);
        }
        return false;
    }

    TempDir runtime;
    QProcessEnvironment env;
};

TEST_F(SingleInstanceTest, ASecondCopyEndsByItselfAndAKilledCopyBlocksNothing) {
    auto first = Start();
    ASSERT_TRUE(WaitForLock(*first));

    auto second = Start();
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running) << "the running copy is unaffected";

    first->kill(); // SIGKILL: no chance to clean up
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_FALSE(LockHeld());

    auto third = Start();
    ASSERT_TRUE(WaitForLock(*third)) << "the lock went with the killed process";
    third->kill();
    third->waitForFinished(10000);
}

// A lock that cannot be taken at all (here its path is a folder) guards nothing: the
// program starts as the first copy rather than ending.
TEST(SingleInstanceLock, ALockThatCannotBeTakenLetsTheProgramStartAsTheFirstCopy) {
    const std::string key = "TONVIK-LOCK-FOLDER-" + std::to_string(getpid());
    const std::filesystem::path path = instance::InstanceLockPath(key);
    ASSERT_TRUE(std::filesystem::create_directory(path)) << path;
    EXPECT_TRUE(instance::AcquireInstanceLock(key));
    {
        ui::TForm5 form(std::make_unique<TRecorder>(), key);
        EXPECT_FALSE(form.TerminateRequested());
    }
    std::filesystem::remove(path);
}

} // namespace
} // namespace tonvik::testing
