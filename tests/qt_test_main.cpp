// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QSettings>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

// The window and look tests run offscreen, with a runtime folder of their own so that the
// single-instance locks they take never meet a running program or another test, and a
// settings folder of their own so that the folders they remember never reach the user's.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    tonvik::testing::TempDir runtime;
    std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.Path().string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((runtime.Path() / "config").string()));
    // Windows keeps settings files under the roaming application data folder instead.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdWString((runtime.Path() / "config").wstring()));
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
