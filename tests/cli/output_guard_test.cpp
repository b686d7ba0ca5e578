// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/output_guard.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "support/files.h"
#include "support/temp_dir.h"

using namespace tonvik;
namespace tt = tonvik::testing;
namespace fs = std::filesystem;

namespace {

// Whether Check lets `output` be written, and if not, what it said.
std::string Refusal(const cli::OutputGuard& guard, const std::string& output) {
    try {
        guard.Check(output);
        return "";
    } catch (const EFileError& e) {
        return e.what();
    }
}

} // namespace

// Names that turn out to be one file once the first is written, as on a file system blind
// to case: here made of hard links, which any file system has. The second name is
// refused and says which earlier output it is; a name that is another file is not.
TEST(OutputGuard, ANameThatLeadsToAFileWrittenBeforeIsRefused) {
    tt::TempDir dir;
    const std::string first = dir.File("DSC_0001.png");
    const std::vector<std::string> outputs = {first, dir.File("dsc_0001.png"),
                                              dir.File("Dsc_0001.png"), dir.File("other.png")};
    cli::OutputGuard guard({dir.File("in.bmp")}, outputs);
    EXPECT_EQ(Refusal(guard, first), "");
    tt::WriteText(first, "first");
    guard.Written(first);
    const bool blindToCase = fs::exists(outputs[1]); // then it has the other names already
    for (const int i : {1, 2}) {
        if (!blindToCase) {
            fs::create_hard_link(first, outputs[i]);
        }
    }
    tt::WriteText(outputs[3], "another file");

    for (const std::string& same : {outputs[1], outputs[2]}) {
        EXPECT_EQ(Refusal(guard, same),
                  "\"" + same + "\" is the same file as \"" + first +
                      "\", written for an earlier input (this folder takes both names for one "
                      "file), so this one is not saved");
    }
    EXPECT_EQ(Refusal(guard, outputs[3]), "");
    // No such file here, unless the folder is blind to case.
    EXPECT_EQ(Refusal(guard, dir.File("DSC_0001.PNG")).empty(), !blindToCase);
}

// Where files have no lasting identity (names kept apart only by the file system's own
// bookkeeping), a name differing only in case that appeared during the run is the file
// written; one that was there before the run is an old file, replaced as usual.
TEST(OutputGuard, ANameDifferingInCaseThatAppearedDuringTheRunIsRefused) {
    tt::TempDir dir;
    const std::vector<std::string> outputs = {dir.File("a.png"), dir.File("A.png"),
                                              dir.File("b.png"), dir.File("B.png")};
    tt::WriteText(outputs[3], "old");
    cli::OutputGuard guard({}, outputs);
    for (const int i : {0, 2}) {
        tt::WriteText(outputs[i], "written");
        guard.Written(outputs[i]);
    }
    tt::WriteText(outputs[1], "appeared");
    EXPECT_NE(Refusal(guard, outputs[1]).find("is the same file as \"" + outputs[0] + "\""),
              std::string::npos);
    // Where names keep their files apart, "B.png" is the old file, replaced as usual; where
    // they do not, it is "b.png", written in this run.
    EXPECT_EQ(Refusal(guard, outputs[3]).empty(), !fs::equivalent(outputs[2], outputs[3]));
}
