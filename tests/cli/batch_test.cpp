#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/batch_options.h"
#include "cli/batch_run.h"
#include "document/document.h"
#include "platform/errors.h"
#include "support/document_steps.h"
#include "support/files.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

using namespace tonvik;
using document::Document;
using document::FieldTexts;
using document::Operation;
namespace tt = tonvik::testing;
namespace fs = std::filesystem;

namespace {

struct Result {
    int code;
    std::string out, err;
};

// Runs the batch tool in this process as the command line would.
Result RunTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = 0;
    try {
        code = cli::RunBatch(cli::ParseBatchOptions(args), out, err);
    } catch (const Exception& e) {
        err << e.what();
        code = 2;
    }
    return {code, out.str(), err.str()};
}

struct BatchTest : ::testing::Test {
    tt::TempDir dir;
    std::string input = dir.File("in.bmp");
    void SetUp() override { tt::WriteBmpFile(input, tt::RandomPicture(13, 9, 5)); }
};

} // namespace

TEST_F(BatchTest, AppliesNamedOperationsLikeTheWindowAndPrintsTheLog) {
    const std::string output = dir.File("out.bmp");
    const Result r = RunTool({"--log", input, output, "brightness=20", "blur", "balance=10,0,-5",
                              "turn-right", "resize=7x4", "negate"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string log;
    const TBitmap expected =
        tt::ApplyThroughDocument(input,
                                 {{Operation::Brightness, {"20"}},
                                  {Operation::Blur, {}},
                                  {Operation::Balance, {"20", "10", "0", "-5"}},
                                  {Operation::TurnRight, {}},
                                  {Operation::Resize, {"20", "7", "4"}},
                                  {Operation::Negate, {}}},
                                 &log);
    EXPECT_TRUE(tt::SamePixels(tt::ReadBmpFile(output), expected));
    EXPECT_EQ(r.out, log);
    EXPECT_EQ(
        r.out,
        "\nRozjaśnij 20\nRozmycie\nBalans 10 x 0 x -5\nObrót prawo\nRozmiar: 7 x 4\nNegatyw\n\n");
}

TEST_F(BatchTest, BadCallsAreRefusedBeforeAnythingIsWritten) {
    const std::string output = dir.File("out.png");
    tt::WriteText(output, "keep me");
    const std::vector<std::vector<std::string>> calls = {
        {input, output, "sepia"},
        {input, output, "brightness"},
        {input, output, "brightness=abc"},
        {input, output, "negate=3"},
        {input, output, "balance=1,2"},
        {input, output, "resize=0x"},
        {input, dir.File("out.gif")},
        {dir.File("missing.bmp"), output},
        {input},
        {"--bogus", input, output},
    };
    for (const auto& call : calls) {
        const Result r = RunTool(call);
        EXPECT_NE(r.code, 0) << call.back();
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_EQ(tt::ReadText(output), "keep me");
    EXPECT_FALSE(fs::exists(dir.File("out.gif")));
}

TEST_F(BatchTest, ReplayOfAReportGivesTheSamePicture) {
    const std::string report =
        "\r\nRozjaśnij -7\r\nWyostrzyj\r\nNegatyw\r\nKontrast 30\r\nNasycenie 40\r\n"
        "Relief\r\nSzarość\r\nRozmycie\r\nBalans 10 x 0 x -5\r\nObrót prawo\r\n"
        "Obrót lewo\r\nOdbicie pion\r\nOdbicie poziom\r\nRozmiar: 20 x 11\r\n\r\n";
    tt::WriteText(dir.File("recipe.txt"), report);
    const Result r = RunTool({"--replay", dir.File("recipe.txt"), input, dir.File("out.bmp")});
    ASSERT_EQ(r.code, 0) << r.err;
    TBitmap expected;
    {
        Document doc;
        doc.SetFileName(input);
        doc.LoadPicture();
        for (const auto& step : document::ParseRecipe(report)) {
            doc.Apply(step.op, step.fields);
        }
        EXPECT_EQ(doc.Log().Report(),
                  "\nRozjaśnij -7\nWyostrzyj\nNegatyw\nKontrast 30\nNasycenie 40\n"
                  "Relief\nSzarość\nRozmycie\nBalans 10 x 0 x -5\nObrót prawo\n"
                  "Obrót lewo\nOdbicie pion\nOdbicie poziom\nRozmiar: 20 x 11\n\n");
        expected.Assign(doc.Work());
    }
    EXPECT_TRUE(tt::SamePixels(tt::ReadBmpFile(dir.File("out.bmp")), expected));
}

TEST_F(BatchTest, ReplayRefusesABadLineNamingItBeforeWritingAnything) {
    tt::WriteText(dir.File("recipe.txt"), "Negatyw\nRozjaśnij 20\nSepia 3\n");
    const Result r = RunTool({"--replay", dir.File("recipe.txt"), input, dir.File("out.bmp")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Line 3 \"Sepia 3\""), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.File("out.bmp")));
}

TEST_F(BatchTest, ReplayOverManyInputsReportsFailuresAndGoesOn) {
    tt::WriteText(dir.File("recipe.txt"), "\nNegatyw\nObrót lewo\n\n");
    tt::WriteBmpFile(dir.File("second.bmp"), tt::RandomPicture(3, 8, 2));
    tt::WriteText(dir.File("broken.bmp"), "BM but not really");
    const std::string outDir = dir.File("out");
    const Result r = RunTool({"--replay", dir.File("recipe.txt"), "--out-dir", outDir, "--format",
                              "bmp", input, dir.File("broken.bmp"), dir.File("second.bmp")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("[2/3]"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("broken.bmp"), std::string::npos);
    EXPECT_NE(r.err.find("2 of 3"), std::string::npos);
    EXPECT_TRUE(tt::SamePixels(
        tt::ReadBmpFile(outDir + "/in.bmp"),
        tt::ApplyThroughDocument(input, {{Operation::Negate, {}}, {Operation::TurnLeft, {}}})));
    EXPECT_EQ(tt::ReadBmpFile(outDir + "/second.bmp").Width(), 8);
    EXPECT_FALSE(fs::exists(outDir + "/broken.bmp"));

    const Result ok = RunTool(
        {"--replay", dir.File("recipe.txt"), "--out-dir", outDir, "--format", "png", input});
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_TRUE(fs::exists(outDir + "/in.png"));
}

// Many inputs at once give the files and the messages of one at a time, in input order.
TEST_F(BatchTest, JobsAtOnceWriteWhatOneAtATimeWrites) {
    tt::WriteText(dir.File("recipe.txt"), "\nWyostrzyj\nObrót prawo\nNasycenie 30\n\n");
    const char* const names[] = {"p0.bmp", "p1.bmp", "p2.bmp", "p3.bmp", "p4.bmp", "p5.bmp"};
    std::vector<std::string> inputs;
    for (int i = 0; i < 6; ++i) {
        inputs.push_back(dir.File(names[i]));
        tt::WriteBmpFile(inputs.back(), tt::RandomPicture(40 + i, 17 + 3 * i, i));
    }
    tt::WriteText(dir.File("p3.bmp"), "BM but not really");
    auto run = [&](const std::string& jobs, const std::string& outDir) {
        std::vector<std::string> args = {"--jobs",    jobs,   "--replay", dir.File("recipe.txt"),
                                         "--out-dir", outDir, "--format", "bmp"};
        args.insert(args.end(), inputs.begin(), inputs.end());
        return RunTool(args);
    };
    const Result one = run("1", dir.File("one"));
    const Result four = run("4", dir.File("four"));
    EXPECT_EQ(four.code, one.code);
    EXPECT_EQ(four.out, one.out);
    auto named = [](const std::string& text, const std::string& from) {
        std::string result;
        for (std::size_t at = 0; at < text.size();) {
            if (text.compare(at, from.size(), from) == 0) {
                result += "OUT";
                at += from.size();
            } else {
                result += text[at++];
            }
        }
        return result;
    };
    EXPECT_EQ(named(four.err, dir.File("four")), named(one.err, dir.File("one")));
    for (int i = 0; i < 6; ++i) {
        const std::string name = std::string("/") + names[i];
        ASSERT_EQ(fs::exists(dir.File("four") + name), i != 3) << name;
        if (i != 3) {
            EXPECT_EQ(tt::ReadText(dir.File("four") + name), tt::ReadText(dir.File("one") + name));
        }
    }
    EXPECT_NE(RunTool({"--jobs", "0", "--replay", dir.File("recipe.txt"), "--out-dir",
                       dir.File("x"), "--format", "bmp", input})
                  .code,
              0);
}
