#include <QApplication>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

// The look is tested offscreen, with a runtime folder of its own so that the windows it
// creates never meet the single-instance lock of a running program.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    tonvik::testing::TempDir runtime;
    std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.Path().string()));
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
