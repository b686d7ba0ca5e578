// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The batch tool as a process of its own: what only a whole process shows (standard
// input, standard output, the exit code).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "cli/batch_options.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

extern char** environ;

using namespace tonvik;
namespace tt = tonvik::testing;

namespace {

struct ProcessRun {
    int code = -1;
    std::string out;
};

// Runs the tool with `stdinText` on a pipe as standard input and standard output on a pipe
// (or on `stdoutFile` when given); returns its exit code and what it printed.
ProcessRun RunProcess(const std::vector<std::string>& args, const std::string& stdinText = "",
                      const char* stdoutFile = nullptr) {
    std::vector<char*> argv{const_cast<char*>(TONVIK_BATCH_PATH)};
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    if (stdoutFile != nullptr) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile, O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, TONVIK_BATCH_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    ProcessRun run;
    if (spawned == 0) {
        std::thread feed([&] {
            static_cast<void>(!write(in[1], stdinText.data(), stdinText.size()));
            close(in[1]);
        });
        char buffer[4096];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
            run.out.append(buffer, static_cast<std::size_t>(n));
        }
        feed.join();
        int status = 0;
        waitpid(pid, &status, 0);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        close(in[1]);
    }
    close(out[0]);
    return run;
}

} // namespace

TEST(BatchProcess, ARecipeComesFromStandardInput) {
    tt::TempDir dir;
    tt::WriteBmpFile(dir.File("in.bmp"), tt::RandomPicture(3, 2));
    for (const std::string name : {"-", "/dev/stdin"}) {
        const ProcessRun r =
            RunProcess({"--log", "--replay", name, dir.File("in.bmp"), dir.File("out.bmp")},
                       "\xEF\xBB\xBFNegatyw\r\nObrót lewo\r\n");
        EXPECT_EQ(r.code, 0) << name;
        EXPECT_EQ(r.out, "\nNegatyw\nObrót lewo\n\n") << name;
    }
}

TEST(BatchProcess, AFullStandardOutputFailsTheRun) {
    tt::TempDir dir;
    tt::WriteBmpFile(dir.File("in.bmp"), tt::RandomPicture(3, 2));
    EXPECT_EQ(
        RunProcess({"--log", dir.File("in.bmp"), dir.File("out.bmp"), "negate"}, "", "/dev/full")
            .code,
        1);
    EXPECT_EQ(RunProcess({"--help"}, "", "/dev/full").code, 1);
    EXPECT_EQ(RunProcess({dir.File("in.bmp"), dir.File("out.bmp"), "negate"}, "", "/dev/full").code,
              0); // nothing to print, nothing lost
}

TEST(BatchProcess, HelpAloneOrAmongOptionsPrintsTheUsage) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"-h"}, {"--help"}, {"--log", "-h"}}) {
        const ProcessRun r = RunProcess(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, cli::UsageText());
    }
    // Every way to call the tool is listed, the version too.
    const ProcessRun version = RunProcess({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("tonvik-batch ", 0), 0U) << version.out;
    EXPECT_NE(cli::UsageText().find("--version"), std::string::npos);
}
