// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The batch tool writing to a FAT file system, as on a memory stick: an image file made
// with mkfs.fat and mounted through fusefat. Names that differ only in case are one file
// there, and every file operation goes through the fusefat process, which the test can
// stop to hold the tool's writes for as long as it likes. Mounting needs the superuser,
// /dev/fuse and both tools; without them the tests say so and skip.
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

extern char** environ;

namespace tt = tonvik::testing;
namespace fs = std::filesystem;

namespace {

// Starts `args` (found on PATH) with standard output and error going to `log`.
pid_t Spawn(const std::vector<std::string>& args, const std::string& log = "/dev/null") {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid ? status : -1;
}

bool Succeeds(const std::vector<std::string>& args) {
    const pid_t pid = Spawn(args);
    const int status = pid > 0 ? WaitFor(pid) : -1;
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool OnPath(const std::string& tool) {
    return Succeeds({"sh", "-c", "command -v " + tool});
}

std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(".tvk", 0) == 0) {
            found.push_back(entry.path().filename().string());
        }
    }
    return found;
}

class BatchOnFat : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0 || access("/dev/fuse", R_OK | W_OK) != 0 || !OnPath("mkfs.fat") ||
            !OnPath("fusefat")) {
            GTEST_SKIP() << "a FAT folder needs the superuser, /dev/fuse, mkfs.fat and fusefat";
        }
        const std::string image = dir.File("stick.img");
        fs::create_directories(mount);
        ASSERT_TRUE(Succeeds({"truncate", "-s", "256M", image}));
        ASSERT_TRUE(Succeeds({"mkfs.fat", "-F", "32", image}));
        // In the foreground and on one thread: its process id is the one to stop.
        fusefat = Spawn({"fusefat", "-f", "-s", "-o", "rw+", image, mount.string()});
        ASSERT_GT(fusefat, 0);
        struct stat outside {};
        struct stat inside {};
        stat(dir.Path().c_str(), &outside);
        for (int i = 0; i < 1000 && inside.st_dev == outside.st_dev; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            stat(mount.c_str(), &inside);
        }
        ASSERT_NE(inside.st_dev, outside.st_dev) << "fusefat did not mount the image";
        tt::WriteText(dir.File("recipe.txt"), "Negatyw\n");
    }

    void TearDown() override {
        if (fusefat > 0) {
            kill(fusefat, SIGCONT);
            umount2(mount.c_str(), MNT_DETACH);
            kill(fusefat, SIGTERM);
            WaitFor(fusefat);
        }
    }

    std::vector<std::string> Batch(const std::string& outDir,
                                   const std::vector<std::string>& inputs,
                                   const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args = {
            TONVIK_BATCH_PATH, "--replay", dir.File("recipe.txt"), "--out-dir", outDir,
            "--format",        "bmp"};
        args.insert(args.end(), more.begin(), more.end());
        args.insert(args.end(), inputs.begin(), inputs.end());
        return args;
    }

    tt::TempDir dir;
    fs::path mount = dir.Path() / "stick";
    pid_t fusefat = -1;
};

} // namespace

// "DSC_0001.png" and "dsc_0001.PNG" both become one file on the stick: the second is
// refused with the reason, the count says one of two, and the first picture is kept.
TEST_F(BatchOnFat, NamesThatDifferOnlyInCaseAreOneFileAndTheSecondIsRefused) {
    fs::create_directories(dir.Path() / "a");
    fs::create_directories(dir.Path() / "b");
    const std::string first = dir.File("a/DSC_0001.bmp");
    const std::string second = dir.File("b/dsc_0001.BMP");
    tt::WriteBmpFile(first, tt::RandomPicture(5, 4, 1));
    tt::WriteBmpFile(second, tt::RandomPicture(7, 6, 2));
    const std::string out = (mount / "out").string();
    const std::string log = dir.File("log.txt");
    const int status = WaitFor(Spawn(Batch(out, {first, second}, {"--jobs", "2"}), log));
    const std::string said = tt::ReadText(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << said;
    EXPECT_NE(said.find("tonvik-batch: " + second + ": \"" + out +
                        "/dsc_0001.bmp\" is the same file as \"" + out +
                        "/DSC_0001.bmp\", written for an earlier input"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("1 of 2 pictures written"), std::string::npos) << said;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out)) {
        names.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(tt::ReadBmpFile(out + "/" + names[0]).Width(), 5);
}

// An ending signal while saves are held in the kernel (the file system's process is
// stopped, as a slow network share would hold them): every temporary goes. (How many saves
// at once the handler copes with is shown without a file system of this kind, in the
// atomic writer's tests.)
TEST_F(BatchOnFat, AnEndingSignalWhileSavesAreHeldLeavesNoTemporary) {
    constexpr int kInputs = 96;
    const fs::path in = dir.Path() / "in";
    fs::create_directories(in);
    std::vector<std::string> inputs;
    tt::WriteBmpFile((in / "p0.bmp").string(), tt::RandomPicture(300, 300, 3));
    for (int i = 0; i < kInputs; ++i) {
        inputs.push_back((in / std::string("p").append(std::to_string(i)).append(".bmp")).string());
        if (i > 0) {
            fs::copy_file(inputs[0], inputs[i]);
        }
    }
    const fs::path out = mount / "out";
    fs::create_directories(out);
    const pid_t batch = Spawn(Batch(out.string(), inputs, {"--jobs", std::to_string(kInputs)}));
    ASSERT_GT(batch, 0);
    std::size_t seen = 0;
    int status = 0;
    while (seen == 0 && waitpid(batch, &status, WNOHANG) == 0) {
        seen = Temporaries(out).size();
    }
    ASSERT_GT(seen, 0u) << "the run ended before any save was under way";
    kill(fusefat, SIGSTOP);
    kill(batch, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(fusefat, SIGCONT);
    status = WaitFor(batch);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(Temporaries(out), std::vector<std::string>{});
}
