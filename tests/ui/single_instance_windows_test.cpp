// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

#include <windows.h>

namespace tonvik::testing {
namespace {

// The program started for real, under its own name: the session's named mutex
// "EFEKT2023TONVIK", which these tests alone use while they run.
class SingleInstanceTest : public ::testing::Test {
protected:
    static std::unique_ptr<QProcess> Start() {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->start(TONVIK_APP_PATH, {});
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // True while some process holds the program's mutex.
    static bool MutexHeld() {
        HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"EFEKT2023TONVIK");
        if (mutex == nullptr) {
            return false;
        }
        CloseHandle(mutex);
        return true;
    }

    static bool WaitForMutex(QProcess& owner) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000 && owner.state() == QProcess::Running) {
            if (MutexHeld()) {
                return true;
            }
            QThread::msleep(20);
        }
        return false;
    }
};

TEST_F(SingleInstanceTest, ASecondCopyEndsByItselfAndAKilledCopyBlocksNothing) {
    ASSERT_FALSE(MutexHeld());
    auto first = Start();
    ASSERT_TRUE(WaitForMutex(*first));

    auto second = Start();
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running) << "the running copy is unaffected";

    first->kill(); // TerminateProcess: no chance to clean up
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_FALSE(MutexHeld()) << "the mutex went with the killed process";

    auto third = Start();
    ASSERT_TRUE(WaitForMutex(*third));
    third->kill();
    third->waitForFinished(10000);
}

} // namespace
} // namespace tonvik::testing
