// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saving where Windows differs from POSIX: names given in UTF-8, the old file's attributes
// in place of its mode, a temporary another program holds open.
#ifdef _WIN32

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <windows.h>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/path_text.h"
#include "files/atomic_file_writer.h"
#include "files/file_io.h"
#include "support/temp_dir.h"

using namespace tonvik;
namespace tt = tonvik::testing;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void SaveText(const std::string& path, const std::string& text) {
    WriteFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::string> Temporaries(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = PathText(entry.path().filename());
        if (name.rfind(".tvk", 0) == 0) {
            found.push_back(name);
        }
    }
    return found;
}

struct AtomicSaveOnWindows : ::testing::Test {
    tt::TempDir dir;
};

} // namespace

// ReplaceFileW carries the attributes over; a read-only file is replaced as POSIX
// replaces one without write permission, and stays read-only.
TEST_F(AtomicSaveOnWindows, APolishNameIsSavedAndReplacedKeepingTheOldFilesAttributes) {
    const fs::path folder = dir.Path() / u8"Zdjęcia";
    fs::create_directories(folder);
    const fs::path file = folder / u8"żółw ąę.jpg";
    SaveText(PathText(file), "made");
    EXPECT_EQ(ReadText(file), "made");
    for (const DWORD kept : {DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_READONLY},
                             DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN}}) {
        ASSERT_TRUE(SetFileAttributesW(file.c_str(), kept));
        SaveText(PathText(file), "new " + std::to_string(kept));
        EXPECT_EQ(ReadText(file), "new " + std::to_string(kept));
        const DWORD now = GetFileAttributesW(file.c_str());
        EXPECT_EQ(now & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), kept) << kept;
        ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL));
    }
    EXPECT_TRUE(Temporaries(folder).empty());
}

TEST_F(AtomicSaveOnWindows, AFailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
    const std::string path = PathText(dir.Path() / u8"żółw.bmp");
    SaveText(path, "old");
    try {
        SaveAtomically(path, [](ByteSink& file) {
            file.Write(reinterpret_cast<const std::uint8_t*>("partial"), 7);
            throw EInvalidGraphic("Cannot write the picture");
        });
        ADD_FAILURE() << "saved";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write the picture");
    }
    EXPECT_EQ(ReadText(dir.Path() / u8"żółw.bmp"), "old");
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
}

// Read in the ANSI code page, such a name would name another file.
TEST_F(AtomicSaveOnWindows, ANameThatIsNotUtf8IsRefused) {
    const std::string path = PathText(dir.Path()) + "\\\xBF\xF3\xB3w.bmp"; // "żół" in cp1250
    try {
        SaveText(path, "new");
        ADD_FAILURE() << "saved";
    } catch (const EFileError& e) {
        // The reason's text is the C library's own for EILSEQ.
        const std::string expected = "Cannot save file \"" + path + "\": ";
        EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected);
    }
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// Another program opened the temporary without letting it be deleted: the save fails and
// says which file is left.
TEST_F(AtomicSaveOnWindows, ATemporaryHeldOpenElsewhereIsNamedInTheMessage) {
    const std::string path = PathText(dir.Path() / "picture.bmp");
    HANDLE holder = INVALID_HANDLE_VALUE;
    std::string message;
    try {
        SaveAtomically(path, [&](ByteSink& file) {
            file.Write(reinterpret_cast<const std::uint8_t*>("partial"), 7);
            const std::vector<std::string> temporaries = Temporaries(dir.Path());
            ASSERT_EQ(temporaries.size(), 1u);
            holder = CreateFileW((dir.Path() / temporaries[0]).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
            throw EInvalidGraphic("Cannot write the picture");
        });
    } catch (const Exception& e) {
        message = e.what();
    }
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    CloseHandle(holder);
    const std::vector<std::string> left = Temporaries(dir.Path());
    ASSERT_EQ(left.size(), 1u);
    const std::string expected = "Cannot write the picture; the temporary file \"" +
                                 PathText(dir.Path()) + "/" + left[0] + "\" could not be removed: ";
    EXPECT_EQ(message.substr(0, expected.size()), expected);
    EXPECT_GT(message.size(), expected.size()); // with the system's reason
}

// A viewer holds the old file open without letting it be replaced: the save fails with the
// system's reason, and the old file and the folder are as they were.
TEST_F(AtomicSaveOnWindows, AFileHeldOpenByAnotherProgramIsKeptAndTheSaveFails) {
    const fs::path file = dir.Path() / u8"żółw.png";
    SaveText(PathText(file), "old");
    HANDLE viewer = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
    std::string message;
    try {
        SaveText(PathText(file), "new");
    } catch (const EFileError& e) {
        message = e.what();
    }
    CloseHandle(viewer);
    const std::string expected = "Cannot save file \"" + PathText(file) + "\": ";
    EXPECT_EQ(message.substr(0, expected.size()), expected) << message;
    EXPECT_GT(message.size(), expected.size()) << "with the system's reason";
    EXPECT_EQ(ReadText(file), "old");
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
}

namespace {

constexpr char kChildFolder[] = "TONVIK_SAVING_CHILD_FOLDER";

// The child's part of the test below, started by it alone: saves under way, then waits
// for the console event.
TEST(AtomicSaveOnWindowsChild, DISABLED_SavesAndWaits) {
    const char* folder = std::getenv(kChildFolder);
    ASSERT_NE(folder, nullptr);
    std::vector<std::unique_ptr<AtomicFileWriter>> saves;
    for (int i = 0; i < 20; ++i) {
        saves.push_back(std::make_unique<AtomicFileWriter>(std::string(folder) + "\\" +
                                                           std::to_string(i) + ".bmp"));
        saves.back()->Write(reinterpret_cast<const std::uint8_t*>("x"), 1);
    }
    std::ofstream(std::string(folder) + "\\ready") << "r";
    Sleep(INFINITE);
}

} // namespace

// Ctrl+C (as Ctrl+Break, or the console window closed) ends the process and removes the
// temporaries of every save under way first. The child gets a console of its own, which
// this process joins for a moment to send the event, ignoring it itself.
TEST_F(AtomicSaveOnWindows, AConsoleEventDuringSavesRemovesTheTemporaries) {
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring command = L"\"" + std::wstring(self) +
                           L"\" --gtest_also_run_disabled_tests "
                           L"--gtest_filter=AtomicSaveOnWindowsChild.DISABLED_SavesAndWaits";
    ASSERT_TRUE(SetEnvironmentVariableA(kChildFolder, PathText(dir.Path()).c_str()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                               nullptr, nullptr, &startup, &child));
    SetEnvironmentVariableA(kChildFolder, nullptr);
    while (!fs::exists(dir.Path() / "ready") &&
           WaitForSingleObject(child.hProcess, 10) == WAIT_TIMEOUT) {
    }
    EXPECT_EQ(Temporaries(dir.Path()).size(), 20u);
    FreeConsole();
    bool sent = AttachConsole(child.dwProcessId) != FALSE;
    SetConsoleCtrlHandler(nullptr, TRUE);
    sent = sent && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    if (!sent) {
        TerminateProcess(child.hProcess, 1);
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    FreeConsole();
    AttachConsole(ATTACH_PARENT_PROCESS);
    SetConsoleCtrlHandler(nullptr, FALSE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    if (!sent) {
        GTEST_SKIP() << "no console to send the event through";
    }
    EXPECT_TRUE(Temporaries(dir.Path()).empty()) << Temporaries(dir.Path()).size() << " left";
}

#endif
