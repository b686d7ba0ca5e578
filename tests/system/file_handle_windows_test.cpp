// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Files as Windows shows them to the program: UTF-8 names, kinds, identities, and the
// reasons of a failure as the portable error values the messages are built on (their
// text is the C library's, which differs between systems for some).
#ifdef _WIN32

#include <filesystem>
#include <fstream>

#include <windows.h>

#include <gtest/gtest.h>

#include "core/path_text.h"
#include "support/temp_dir.h"
#include "system/file_handle.h"

using namespace tonvik;
namespace tt = tonvik::testing;
namespace fs = std::filesystem;

namespace {

struct FileHandleOnWindows : ::testing::Test {
    FileHandleOnWindows() {
        fs::create_directories(dir.Path() / u8"Zdjęcia");
        std::ofstream(file, std::ios::binary) << "0123456789";
    }
    tt::TempDir dir;
    fs::path file = dir.Path() / u8"Zdjęcia" / u8"żółw ąę.jpg";
};

} // namespace

TEST_F(FileHandleOnWindows, PathsAreTakenInUtf8AndTheirKindsTold) {
    const std::string folder = PathText(dir.Path() / u8"Zdjęcia");
    const struct {
        std::string path;
        FileType type;
        std::uint64_t size;
    } cases[] = {
        {PathText(file), FileType::Regular, 10},
        {folder, FileType::Folder, 0},
        {folder + "/", FileType::Folder, 0},
        {"NUL", FileType::Device, 0},
    };
    for (const auto& c : cases) {
        std::error_code error;
        const FileInfo info = PathInfo(c.path, error);
        EXPECT_FALSE(error) << c.path << ": " << error.message();
        EXPECT_EQ(info.type, c.type) << c.path;
        EXPECT_EQ(info.size, c.size) << c.path;
    }
}

TEST_F(FileHandleOnWindows, FailuresComeAsThePortableReasons) {
    const struct {
        std::string path;
        std::errc reason;
    } cases[] = {
        {PathText(dir.Path() / "missing.jpg"), std::errc::no_such_file_or_directory},
        {PathText(dir.Path() / "missing" / "file.jpg"), std::errc::no_such_file_or_directory},
        {PathText(dir.Path()) + "\\\xBF\xF3\xB3w.jpg", std::errc::illegal_byte_sequence},
    };
    for (const auto& c : cases) {
        std::error_code error;
        PathInfo(c.path, error);
        EXPECT_EQ(error, c.reason) << c.path << ": " << error.message();
        error.clear();
        EXPECT_FALSE(FileHandle::OpenToRead(c.path, false, error).IsOpen());
        EXPECT_EQ(error, c.reason) << c.path << ": " << error.message();
    }
}

// The identity is the file's, however it is spelled: other case, other slashes, a path
// through "..".
TEST_F(FileHandleOnWindows, EverySpellingOfAFileHasItsIdentity) {
    std::ofstream(dir.Path() / "other.jpg") << "x";
    std::error_code error;
    const FileId id = PathInfo(PathText(file), error).id;
    std::string upper = PathText(dir.Path()) + "/ZDJĘCIA/../Zdjęcia/ŻÓŁW ĄĘ.JPG";
    EXPECT_EQ(PathInfo(upper, error).id, id) << upper;
    EXPECT_NE(PathInfo(PathText(dir.Path() / "other.jpg"), error).id, id);
    EXPECT_FALSE(error) << error.message();
}

TEST_F(FileHandleOnWindows, AFileReadsAtAnyOffsetAndMaps) {
    std::error_code error;
    FileHandle handle = FileHandle::OpenToRead(PathText(file), false, error);
    ASSERT_TRUE(handle.IsOpen()) << error.message();
    char bytes[4] = {};
    EXPECT_EQ(handle.ReadAt(6, bytes, 8, error), 4u);
    EXPECT_EQ(std::string(bytes, 4), "6789");
    EXPECT_EQ(handle.ReadAt(20, bytes, 4, error), 0u); // past the end: nothing, no error
    EXPECT_FALSE(error) << error.message();
    const std::uint8_t* mapped = handle.Map(10);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped), 10), "0123456789");
    // Mapped, the file cannot be cut short: the reason no mapped read ever meets a page
    // that is gone.
    EXPECT_THROW(fs::resize_file(file, 2), fs::filesystem_error);
    FileHandle::UnmapFile(mapped, 10);

    // A folder opens, as on POSIX systems, and says it is one.
    FileHandle folder = FileHandle::OpenToRead(PathText(dir.Path()), false, error);
    ASSERT_TRUE(folder.IsOpen()) << error.message();
    EXPECT_EQ(folder.Info(error).type, FileType::Folder);
}

#endif
