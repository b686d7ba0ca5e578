// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QProcess>
#include <gtest/gtest.h>
#include <string>

namespace {

// Runs the two built programs as separate processes and checks their exit codes and console
// output. Each row of the table goes through Start, which returns a Finished with the line ends
// made alike, so the same expected texts serve on every system.
struct Finished {
    int exitCode;
    std::string out, err;
};

Finished Start(const char* program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    // EXPECT rather than ASSERT, which needs a function returning void. The wait ends after 30
    // seconds at the latest.
    EXPECT_TRUE(process.waitForFinished(30000));
    // Windows programs end their console lines with CR LF.
    const auto text = [](QByteArray bytes) { return bytes.replace("\r\n", "\n").toStdString(); };
    return {process.exitCode(), text(process.readAllStandardOutput()),
            text(process.readAllStandardError())};
}

// Answered before any window or desktop is needed.
TEST(CommandLine, BothProgramsAnswerHelpAndVersion) {
    struct Row {
        const char* program;
        QStringList args;
        int exitCode;
        std::string outStart;
        std::string errStart;
    };
    const Row rows[] = {
        {TONVIK_APP_PATH, {"--help"}, 0, "Usage: tonvik [FILE]\n", ""},
        {TONVIK_APP_PATH, {"-h"}, 0, "Usage: tonvik [FILE]\n", ""},
        {TONVIK_APP_PATH, {"--version"}, 0, "tonvik " TONVIK_VERSION "\n", ""},
        {TONVIK_APP_PATH, {"--bogus"}, 2, "", "tonvik: unknown option --bogus\n"},
        {TONVIK_APP_PATH, {"a.png", "b.png"}, 2, "", "tonvik: only one file"},
        {TONVIK_BATCH_PATH, {"--version"}, 0, "tonvik-batch " TONVIK_VERSION "\n", ""},
        {TONVIK_BATCH_PATH, {"--help"}, 0, "Usage:", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((QString(row.program) + " " + row.args.join(" ")).toStdString());
        const Finished run = Start(row.program, row.args);
        EXPECT_EQ(run.exitCode, row.exitCode);
        // Only the start is compared, so the rest of a help text may change freely.
        EXPECT_EQ(run.out.substr(0, row.outStart.size()), row.outStart);
        EXPECT_EQ(run.err.substr(0, row.errStart.size()), row.errStart);
        // An empty outStart matches any output in the prefix check above; this line makes it mean
        // that nothing was printed.
        EXPECT_EQ(run.out.empty(), row.outStart.empty());
    }
}

} // namespace
