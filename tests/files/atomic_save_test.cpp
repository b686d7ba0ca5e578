// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/atomic_file_writer.h"

#include <csignal>
#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "codecs/bmp_codec.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"
#include "core/errors.h"
#include "document/document.h"
#include "files/file_io.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

using namespace tonvik;
namespace tt = tonvik::testing;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

[[maybe_unused]] void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void SaveText(const std::string& path, const std::string& text) {
    WriteFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Every name in the folder that is a save's temporary.
std::vector<std::string> Temporaries(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".tvk", 0) == 0) {
            found.push_back(name);
        }
    }
    return found;
}

#ifndef _WIN32
struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}
#endif

struct AtomicSave : ::testing::Test {
    tt::TempDir dir;
};

} // namespace

TEST_F(AtomicSave, StreamedFilesHoldTheSameBytesAsTheEncoders) {
    // Larger than the writer's buffer, so the rows go out in several writes; rows of over
    // 4 KB go to the file straight from the picture.
    const TBitmap pic = tt::RandomPicture(1101, 257, 3);
    document::Document doc;
    const std::string bmpIn = dir.File("in.bmp");
    tt::WriteBmpFile(bmpIn, pic);
    doc.SetFileName(bmpIn);
    doc.LoadPicture({});
    const std::pair<document::SaveFormat, std::vector<std::uint8_t>> cases[] = {
        {document::SaveFormat::Bmp, EncodeBmp(pic)},
        {document::SaveFormat::Png, EncodePng(pic, false)},
        {document::SaveFormat::Jpeg, EncodeJpeg(pic, false)},
    };
    for (const auto& [format, expected] : cases) {
        const std::string out = dir.File("out" + std::to_string(static_cast<int>(format)));
        doc.SaveTo(format, out);
        EXPECT_EQ(ReadFileBytes(out), expected) << out;
    }
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
}

// Modes, owners, links and signals are POSIX's; the Windows counterparts have tests of
// their own.
#ifndef _WIN32
TEST_F(AtomicSave, TheReplacementKeepsTheOldFilesModeBits) {
    for (const mode_t mode : {0600, 0640, 0604, 0444, 02750, 01644, 0755}) {
        const std::string path = dir.File("mode" + std::to_string(mode));
        WriteText(path, "old");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        SaveText(path, "new");
        EXPECT_EQ(ReadText(path), "new");
        EXPECT_EQ(StatOf(path).st_mode & 07777, mode) << std::oct << mode;
    }
    // A new file gets the usual mode for the process's mask.
    const mode_t mask = umask(022);
    umask(mask);
    SaveText(dir.File("fresh"), "new");
    EXPECT_EQ(StatOf(dir.File("fresh")).st_mode & 07777, 0666 & ~mask);
}

TEST_F(AtomicSave, TheReplacementKeepsOwnerAndGroupWherePermitted) {
    const std::string path = dir.File("owned");
    WriteText(path, "old");
    uid_t owner = getuid();
    gid_t group = getgid();
    if (geteuid() == 0) {
        owner = 4321;
        group = 5432;
    } else {
        std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
        groups.resize(
            static_cast<std::size_t>(getgroups(static_cast<int>(groups.size()), groups.data())));
        for (const gid_t g : groups) {
            if (g != getegid()) {
                group = g;
            }
        }
        if (group == getegid()) {
            GTEST_SKIP() << "the user belongs to one group only";
        }
    }
    ASSERT_EQ(chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(chmod(path.c_str(), 02640), 0); // after chown, which clears set-group
    SaveText(path, "new");
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 02640u);
}

// The new file takes the old one's name; other hard links keep the old content, with
// mode and owner as they were on both.
TEST_F(AtomicSave, AHardLinkedFileIsReplacedUnderItsNameAlone) {
    const std::string path = dir.File("linked");
    WriteText(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(link(path.c_str(), dir.File("other").c_str()), 0);
    SaveText(path, "new");
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_EQ(ReadText(dir.File("other")), "old");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
    EXPECT_EQ(StatOf(path).st_nlink, 1u);
}

TEST_F(AtomicSave, ASymbolicLinkIsWrittenThroughToItsTarget) {
    fs::create_directories(dir.Path() / "real");
    const std::string real = dir.File("real/picture.bmp");
    WriteText(real, "old");
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    // A chain: relative link to a link in another folder, and a link to no file yet.
    ASSERT_EQ(symlink("real/picture.bmp", dir.File("direct").c_str()), 0);
    ASSERT_EQ(symlink("direct", dir.File("chained").c_str()), 0);
    ASSERT_EQ(symlink("real/later.bmp", dir.File("dangling").c_str()), 0);

    SaveText(dir.File("chained"), "new");
    EXPECT_TRUE(S_ISLNK(StatOf(dir.File("chained")).st_mode));
    EXPECT_TRUE(S_ISLNK(StatOf(dir.File("direct")).st_mode));
    EXPECT_EQ(ReadText(real), "new");
    EXPECT_EQ(StatOf(real).st_mode & 07777, 0600u);

    SaveText(dir.File("dangling"), "made");
    EXPECT_TRUE(S_ISLNK(StatOf(dir.File("dangling")).st_mode));
    EXPECT_EQ(ReadText(dir.File("real/later.bmp")), "made");
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
    EXPECT_TRUE(Temporaries(dir.Path() / "real").empty());
}

// In a folder anyone may write to but only owners may remove from (as /tmp), another
// user's link may have been planted to make the save replace or create one of our files:
// it is followed only when it is the user's or the folder owner's, as the kernel does.
TEST_F(AtomicSave, InASharedFolderOnlyTheUsersOrTheFolderOwnersLinksAreFollowed) {
    constexpr uid_t kOther = 65534;
    const fs::path shared = dir.Path() / "shared";
    fs::create_directories(shared);
    const std::string mine = dir.File("mine.bmp");
    const std::string made = dir.File("made.bmp");
    WriteText(mine, "mine");
    ASSERT_EQ(symlink(mine.c_str(), (shared / "planted").c_str()), 0);
    ASSERT_EQ(symlink(made.c_str(), (shared / "dangling").c_str()), 0);
    ASSERT_EQ(symlink(mine.c_str(), (shared / "own").c_str()), 0);
    if (lchown((shared / "planted").c_str(), kOther, static_cast<gid_t>(-1)) != 0 ||
        lchown((shared / "dangling").c_str(), kOther, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "only the superuser can give a link to another user";
    }
    const struct {
        mode_t mode;
        uid_t folderOwner;
        bool followed;
    } cases[] = {
        {01777, geteuid(), false}, // shared, the links another user's
        {00777, geteuid(), true},  // not sticky: nothing to protect there
        {01777, kOther, true},     // the links belong to the folder's owner
    };
    for (const auto& c : cases) {
        ASSERT_EQ(chown(shared.c_str(), c.folderOwner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.mode), 0);
        for (const char* name : {"planted", "dangling"}) {
            const std::string path = (shared / name).string();
            try {
                SaveText(path, "theirs");
                EXPECT_TRUE(c.followed) << name << " " << std::oct << c.mode;
            } catch (const EFileError& e) {
                EXPECT_FALSE(c.followed) << name << " " << std::oct << c.mode;
                EXPECT_EQ(std::string(e.what()),
                          "Cannot save file \"" + path +
                              "\": it is another user's symbolic link in a folder shared with "
                              "others");
            }
            EXPECT_TRUE(S_ISLNK(StatOf(path).st_mode));
        }
        EXPECT_EQ(ReadText(mine), c.followed ? "theirs" : "mine");
        EXPECT_EQ(fs::exists(made), c.followed);
        WriteText(mine, "mine");
        fs::remove(made);
        SaveText((shared / "own").string(), "own"); // the user's own link is always followed
        EXPECT_EQ(ReadText(mine), "own");
        WriteText(mine, "mine");
        EXPECT_TRUE(Temporaries(shared).empty());
        EXPECT_TRUE(Temporaries(dir.Path()).empty());
    }
}

#endif

TEST_F(AtomicSave, AnyNameTheFileSystemTakesCanBeSaved) {
    for (const std::size_t length : {1u, 228u, 229u, 240u, 254u, 255u}) {
        const std::string name = std::string(length - 1, 'n') + "x";
        SaveText(dir.File(name), "new");
        EXPECT_EQ(ReadText(dir.File(name)), "new") << length;
        SaveText(dir.File(name), "again"); // over an existing file too
        EXPECT_EQ(ReadText(dir.File(name)), "again") << length;
    }
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
}

TEST_F(AtomicSave, WhatCannotBeReplacedIsRefusedWithAReason) {
    fs::create_directories(dir.Path() / "folder");
    std::vector<std::pair<std::string, std::string>> cases = {
        {dir.File("folder"), "it is a folder"},
        {dir.File("folder") + "/", "it is a folder"},
        {dir.File("missing/file.bmp"), "No such file or directory"},
    };
#ifdef _WIN32
    cases.emplace_back("NUL", "it is not a regular file");
    cases.emplace_back("\\\\.\\NUL", "it is not a regular file");
    cases.emplace_back(dir.File("folder") + "\\", "it is a folder");
#else
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    cases.emplace_back(dir.File("fifo"), "it is not a regular file");
#endif
    for (const auto& [path, reason] : cases) {
        try {
            SaveText(path, "new");
            ADD_FAILURE() << "saved " << path;
        } catch (const EFileError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot save file \"" + path + "\": " + reason);
        }
    }
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
}

#ifndef _WIN32
// SIGXFSZ would end the process and leave the temporary; ignored, the write fails.
TEST_F(AtomicSave, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile) {
    const std::string path = dir.File("limited.bmp");
    WriteText(path, "old");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 100 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Rows copied into the writer's buffer, and rows written straight from the picture.
    std::string messages[2];
    for (const int width : {300, 1100}) {
        try {
            SaveAtomically(path,
                           [&](ByteSink& file) { EncodeBmp(tt::RandomPicture(width, 300), file); });
        } catch (const EFileError& e) {
            messages[width > 1000 ? 1 : 0] = e.what();
        }
    }
    setrlimit(RLIMIT_FSIZE, &old);
    for (const std::string& message : messages) {
        EXPECT_EQ(message, "Cannot save file \"" + path + "\": File too large");
    }
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
    struct sigaction now {};
    sigaction(SIGXFSZ, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL); // as it was before the save
}

// A child saves, stops half-way and gets the signal: it ends by that signal, and neither
// a temporary nor a half file is left.
TEST_F(AtomicSave, AnEndingSignalDuringTheSaveRemovesTheTemporary) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string path = dir.File("signalled.png");
        WriteText(path, "old");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(sig, SIG_DFL); // as a program that does not handle it
            close(ready[0]);
            SaveAtomically(path, [&](ByteSink& file) {
                EncodePng(tt::RandomPicture(64, 64), false, file);
                file.Write(reinterpret_cast<const std::uint8_t*>("x"), 1);
                static_cast<void>(!write(ready[1], "r", 1));
                for (;;) {
                    pause();
                }
            });
            _exit(0);
        }
        close(ready[1]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        EXPECT_EQ(Temporaries(dir.Path()).size(), 1u);
        kill(child, sig);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
        EXPECT_TRUE(Temporaries(dir.Path()).empty()) << sig;
        EXPECT_EQ(ReadText(path), "old");
    }
}

// Many saves under way at once (the batch tool runs as many as it is asked to): the
// signal removes every temporary, however many there are.
TEST_F(AtomicSave, AnEndingSignalRemovesTheTemporariesOfManySavesAtOnce) {
    constexpr int kSaves = 200;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGTERM, SIG_DFL);
        close(ready[0]);
        std::vector<std::unique_ptr<AtomicFileWriter>> saves;
        for (int i = 0; i < kSaves; ++i) {
            saves.push_back(std::make_unique<AtomicFileWriter>(dir.File(std::to_string(i))));
            saves.back()->Write(reinterpret_cast<const std::uint8_t*>("x"), 1);
        }
        static_cast<void>(!write(ready[1], "r", 1));
        for (;;) {
            pause();
        }
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    EXPECT_EQ(Temporaries(dir.Path()).size(), static_cast<std::size_t>(kSaves));
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(Temporaries(dir.Path()).empty()) << Temporaries(dir.Path()).size() << " left";
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// A folder where files can be made but not removed: append-only for the superuser, not
// writable for anyone else (made so half-way through the save).
TEST_F(AtomicSave, ATemporaryThatCannotBeRemovedIsNamedInTheMessage) {
    const fs::path folder = dir.Path() / "stuck";
    fs::create_directories(folder);
    const std::string path = (folder / "picture.bmp").string();
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const bool root = geteuid() == 0;
    if (root && ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        close(fd);
        GTEST_SKIP() << "the file system keeps no append-only flag";
    }
    auto lock = [&](bool on) {
        if (root) {
            int f = on ? flags | FS_APPEND_FL : flags;
            return ioctl(fd, FS_IOC_SETFLAGS, &f) == 0;
        }
        return chmod(folder.c_str(), on ? 0555 : 0755) == 0;
    };
    std::string message;
    bool locked = false;
    try {
        SaveAtomically(path, [&](ByteSink& file) {
            file.Write(reinterpret_cast<const std::uint8_t*>("partial"), 7);
            locked = lock(true);
            throw EInvalidGraphic("Cannot write the picture");
        });
    } catch (const Exception& e) {
        message = e.what();
    }
    lock(false);
    close(fd);
    if (!locked) {
        GTEST_SKIP() << "the folder could not be made append-only";
    }
    const std::vector<std::string> left = Temporaries(folder);
    ASSERT_EQ(left.size(), 1u);
    const std::string expected = "Cannot write the picture; the temporary file \"" +
                                 folder.string() + "/" + left[0] + "\" could not be removed: ";
    EXPECT_EQ(message.substr(0, expected.size()), expected);
}
#endif
