// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>

#include "core/path_text.h"
#include "hand_over_fixture.h"
#include "instance/instance_channel.h"
#include "support/pictures.h"
#include "ui/picture_view.h"

namespace tonvik::testing {
namespace {

// The name has letters no ANSI code page holds all of, in a folder of the same kind.
TEST_F(HandOverTest, ALaterCopyHandsItsFileToTheRunningWindowAndEnds) {
    std::filesystem::create_directory(PathFromText(dir.File("Zdjęcia")));
    const std::string path = WritePicture(dir, "Zdjęcia/żółw ąę.png", TestPicture(20, 10));
    EXPECT_EQ(Later({QString::fromStdString(path)}), 0);
    // Both sides are compared as paths rather than as text, so a different but equivalent
    // separator on Windows does not fail the test.
    EXPECT_EQ(PathFromText(form->Doc().FileName()), PathFromText(path));
    EXPECT_EQ(form->findChild<ui::TPictureView*>("Image1")->Picture(), CoreResult(path, {}));
    EXPECT_EQ(rec->beeps, 1);

    // The exit code is 0 here too. The open document stays and the beep count remains at the one
    // from the first file.
    EXPECT_EQ(Later({}), 0) << "without a file: only brought to the front";
    EXPECT_EQ(PathFromText(form->Doc().FileName()), PathFromText(path));
    EXPECT_EQ(rec->beeps, 1);

    // The later copy still ends with 0: its exit code tells that the file was handed over, not
    // that it could be opened. The window keeps the previous picture.
    EXPECT_EQ(Later({QString::fromStdString(dir.File("missing.png"))}), 0);
    EXPECT_EQ(rec->errors.size(), 1) << "the running window says it once";
    EXPECT_EQ(PathFromText(form->Doc().FileName()), PathFromText(path));
}

// The launcher's tokens travel with the file, whatever bytes the file name holds.
TEST(HandOverChannel, TheFileAndTheLaunchTokensArriveUnchanged) {
    // The process id keeps test runs going on side by side from listening under the same name.
    const std::string key = "TONVIK-CHANNEL-" + std::to_string(QCoreApplication::applicationPid());
    instance::TInstanceServer server(key, nullptr);
    ASSERT_TRUE(server.Listen());
    std::optional<instance::THandOver> received;
    QObject::connect(&server, &instance::TInstanceServer::Received,
                     [&](const instance::THandOver& handOver) { received = handOver; });
    // The blank, line break, percent, colon and equals signs would come out changed if the channel
    // split or escaped its fields carelessly.
    const instance::THandOver sent{"/tmp/a b\n%c.jpg", "kde-launch 1_TIME123", "tok:en=1"};
    std::atomic<bool> taken = false;
    // Sending from a second thread leaves this one free to run the event loop, which the server
    // needs to receive the message.
    std::thread later([&] { taken = instance::HandOver(key, sent, 10000); });
    // A failed ASSERT would return before the join, and destroying a joinable std::thread ends the
    // process. Hence EXPECT up to that point.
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
