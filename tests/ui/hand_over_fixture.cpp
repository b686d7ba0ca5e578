// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hand_over_fixture.h"

#include <QProcess>
#include <QTest>

#include "instance/instance_channel.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace tonvik::testing {

namespace {

// What a copy that crashed leaves behind: a socket file nobody listens on. A Windows pipe
// goes with the process that made it, so there nothing is left behind.
void LeaveStaleSocket([[maybe_unused]] const QString& name) {
#ifndef _WIN32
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
#endif
}

} // namespace

void HandOverTest::SetUp() {
    ForgetFolders();
    LeaveStaleSocket(instance::InstanceSocketName(ui::TForm5::kInstanceKey));
    auto recorder = std::make_unique<TRecorder>();
    rec = recorder.get();
    form = std::make_unique<ui::TForm5>(std::move(recorder));
    ASSERT_FALSE(form->TerminateRequested());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}

int HandOverTest::Later(const QStringList& args, const QProcessEnvironment& env) {
    QProcess later;
    later.setProcessEnvironment(env);
    later.start(TONVIK_APP_PATH, args);
    EXPECT_TRUE(later.waitForStarted(10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return later.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    QTest::qWait(50); // the file is opened once the later copy has its answer
    return later.exitCode();
}

} // namespace tonvik::testing
