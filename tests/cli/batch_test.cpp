// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <climits>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "cli/batch_options.h"
#include "cli/batch_run.h"
#include "codecs/jpeg_codec.h"
#include "core/errors.h"
#include "document/document.h"
#include "support/document_steps.h"
#include "support/files.h"
#include "support/jpeg_png_fixtures.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

using namespace tonvik;
using document::Document;
using document::FieldTexts;
using document::Operation;
namespace tt = tonvik::testing;
namespace fs = std::filesystem;

namespace {

// A device, which reads without end or as empty, never a picture.
#ifdef _WIN32
const std::string kDevice = "NUL";
#else
const std::string kDevice = "/dev/null";
#endif

// What a run gave: the exit code and the text of both streams.
struct Result {
    int code;
    std::string out, err;
};

// Runs the batch tool in this process as the command line would.
Result RunTool(const std::vector<std::string>& args) {
    // Parsing is inside the try block too, so refused options come back as a Result with code 2
    // and the message in `err`. Failures that RunBatch reports itself keep the code it returns,
    // which the tests below expect to be 1.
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

// Starts each test with a fresh folder and a 13 x 9 picture in it. RandomPicture gives the same
// pixels for the same arguments, so a test can make the picture again to check that the file was
// left alone. `dir` must be declared before `input`, which is built from it.
struct BatchTest : ::testing::Test {
    tt::TempDir dir;
    std::string input = dir.File("in.bmp");
    void SetUp() override { tt::WriteBmpFile(input, tt::RandomPicture(13, 9, 5)); }
};

} // namespace

// Runs the operations once through the tool and once through a document, and compares pixels and
// log. The log is also held against literal text, so a change that alters both sides alike is
// still noticed.
TEST_F(BatchTest, AppliesNamedOperationsLikeTheWindowAndPrintsTheLog) {
    const std::string output = dir.File("out.bmp");
    const Result r = RunTool({"--log", input, output, "brightness=20", "blur", "balance=10,0,-5",
                              "turn-right", "resize=7x4", "negate"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string log;
    // The fields are those of the window: the first is the single amount, which balance and resize
    // leave out of their log lines, so {"20", "7", "4"} is logged as "Rozmiar: 7 x 4". The steps
    // must keep the order of the command line, since turning before resizing gives another picture
    // than the reverse.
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

// A 24-bit BMP, a colour JPEG and an RGB PNG are read straight at 32 bits when operations
// follow: the file written is the window's, and without operations the picture keeps its
// 24 bits.
TEST_F(BatchTest, TwentyFourBitPicturesGiveTheWindowsResult) {
    TBitmap picture = tt::RandomPicture(7, 5, 9);
    picture.SetPixelFormat(PixelFormat::pf24bit);
    tt::WriteBmpFile(input, picture);
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(picture, false);
    // WriteText serves for binary data here: the string is built from the whole byte range, so
    // zero bytes do not cut it short.
    tt::WriteText(dir.File("in.jpg"), std::string(jpeg.begin(), jpeg.end()));
    tt::PngLayout rgb;
    rgb.width = picture.Width();
    rgb.height = picture.Height();
    // Holds `picture` by reference, so MakePng has to run while the picture still exists and is
    // unchanged.
    rgb.pixel = [&](int x, int y, std::uint16_t* s) {
        const TColor c = picture.GetPixel(x, y);
        s[0] = GetRValue(c);
        s[1] = GetGValue(c);
        s[2] = GetBValue(c);
    };
    const std::vector<std::uint8_t> png = tt::MakePng(rgb);
    tt::WriteText(dir.File("in.png"), std::string(png.begin(), png.end()));
    // Pairs the command line's spelling with the same steps for a document; the two halves of a
    // row must be kept in step by hand. The empty row covers a plain conversion.
    const std::pair<std::vector<std::string>, tt::DocumentSteps> cases[] = {
        {{}, {}},
        {{"negate"}, {{Operation::Negate, {}}}},
        {{"flip-vertical", "blur"}, {{Operation::FlipVertical, {}}, {Operation::Blur, {}}}},
        {{"resize=3x2"}, {{Operation::Resize, {"20", "3", "2"}}}},
    };
    for (const std::string& file : {input, dir.File("in.jpg"), dir.File("in.png")}) {
        for (const auto& [operations, steps] : cases) {
            SCOPED_TRACE(::testing::Message()
                         << file << " " << (operations.empty() ? "none" : operations[0]));
            std::vector<std::string> args = {file, dir.File("out.bmp")};
            args.insert(args.end(), operations.begin(), operations.end());
            const Result r = RunTool(args);
            ASSERT_EQ(r.code, 0) << r.err;
            const TBitmap written = tt::ReadBmpFile(dir.File("out.bmp"));
            EXPECT_TRUE(tt::SamePixels(written, tt::ApplyThroughDocument(file, steps)));
            // The pixel format is checked apart from the pixels: a run without steps has to leave
            // 24 bits, one with steps 32.
            EXPECT_EQ(written.GetPixelFormat(),
                      steps.empty() ? PixelFormat::pf24bit : PixelFormat::pf32bit);
        }
    }
}

// An existing file stands at the output path, so a call that wrote or emptied it before being
// refused would show. The calls cover an unknown operation, a missing, malformed, surplus or
// incomplete value, an unsupported ending, a missing input, a missing output and an unknown
// option.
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
        // Just not zero, because the calls are refused at different stages and those do not share
        // one exit code.
        EXPECT_NE(r.code, 0) << call.back();
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_EQ(tt::ReadText(output), "keep me");
    EXPECT_FALSE(fs::exists(dir.File("out.gif")));
}

TEST_F(BatchTest, ReplayOfAReportGivesTheSamePicture) {
    // Windows line ends and blank lines at both ends, which the parser has to accept; the
    // document's own report further down has plain newlines.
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
        // The expected picture goes through the same parser as the tool, so a misread line would
        // spoil both alike. The check of the document's report against literal text is what
        // catches that.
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

// The two good lines come first, so the missing output shows that the whole recipe is checked
// before a picture is saved.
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
    // Begins with the BMP signature but holds no picture. It stands in the middle of the inputs,
    // so the run has to report it as [2/3] and still go on to the third.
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
    // The second input is 3 x 8, so after the turn to the left it is 8 wide.
    EXPECT_EQ(tt::ReadBmpFile(outDir + "/second.bmp").Width(), 8);
    EXPECT_FALSE(fs::exists(outDir + "/broken.bmp"));

    // The output folder exists by now, left by the first run, and that must not be an error. A run
    // without failures gives 0.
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
    // The sizes differ from input to input, 40 x 17 up to 45 x 32, so results that got swapped
    // between jobs could not pass for each other.
    for (int i = 0; i < 6; ++i) {
        inputs.push_back(dir.File(names[i]));
        tt::WriteBmpFile(inputs.back(), tt::RandomPicture(40 + i, 17 + 3 * i, i));
    }
    // Replaces the fourth picture after the loop has written it, so that one failure has to take
    // its place in the order of messages too.
    tt::WriteText(dir.File("p3.bmp"), "BM but not really");
    auto run = [&](const std::string& jobs, const std::string& outDir) {
        std::vector<std::string> args = {"--jobs",    jobs,   "--replay", dir.File("recipe.txt"),
                                         "--out-dir", outDir, "--format", "bmp"};
        args.insert(args.end(), inputs.begin(), inputs.end());
        return RunTool(args);
    };
    // Separate output folders, so that the second run does not meet the files of the first.
    const Result one = run("1", dir.File("one"));
    const Result four = run("4", dir.File("four"));
    EXPECT_EQ(four.code, one.code);
    EXPECT_EQ(four.out, one.out);
    // Puts "OUT" in place of the output folder's path, the one thing in which the messages of the
    // two runs may differ: "<folder>/p3.bmp" becomes "OUT/p3.bmp". `from` must not be empty, or
    // `at` would never move on.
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
        // The broken fourth input, index 3, must leave no file; the others must match byte for
        // byte.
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

// The run would have replaced a.png (not read yet) with a.jpg's result, then refused
// a.png itself as "already written". Inputs are matched by name, also one that does not
// exist yet, and by file, also under another name.
TEST_F(BatchTest, OutDirNeverWritesOverAnInput) {
    tt::WriteText(dir.File("recipe.txt"), "Negatyw\n");
    Document doc;
    doc.SetFileName(input);
    doc.LoadPicture({});
    doc.SaveTo(document::SaveFormat::Jpeg, dir.File("a.jpg"));
    doc.SaveTo(document::SaveFormat::Png, dir.File("a.png"));
    doc.SaveTo(document::SaveFormat::Jpeg, dir.File("b.jpg"));
    // The bytes before the run, to show that a.png was not even rewritten with equal pixels.
    const std::string png = tt::ReadText(dir.File("a.png"));

    // The inputs' own folder, spelled with a trailing "." so that output paths and input paths
    // differ as text although they mean the same files.
    const std::string here = dir.File(".");
    // a.jpg and a.png would both become a.png, the second input. b.jpg would become b.png, which
    // is the fourth input under another spelling and does not exist, so that input fails as well
    // and 0 of 4 are written.
    const Result r = RunTool({"--replay", dir.File("recipe.txt"), "--out-dir", here, "--format",
                              "png", dir.File("a.jpg"), dir.File("a.png"), dir.File("b.jpg"),
                              dir.File("sub/../b.png")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(tt::ReadText(dir.File("a.png")), png);
    EXPECT_FALSE(fs::exists(dir.File("b.png")));
    const auto inHere = [&](const char* name) { return (fs::path(here) / name).string(); };
    EXPECT_NE(r.err.find("a.jpg: \"" + inHere("a.png") + "\" is the input \"" + dir.File("a.png") +
                         "\": an input is never written over, so this one is not saved"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("b.jpg: \"" + inHere("b.png") + "\" is the input \"" +
                         dir.File("sub/../b.png") + "\""),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("0 of 4 pictures written"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("already written"), std::string::npos) << r.err;

    fs::create_directories(dir.Path() / "out");
    // A hard link has a path of its own but is the same file as the input, so comparing names is
    // not enough to find it.
    fs::create_hard_link(input, dir.File("out/in.bmp"));
    const Result linked = RunTool({"--replay", dir.File("recipe.txt"), "--out-dir", dir.File("out"),
                                   "--format", "bmp", input});
    EXPECT_EQ(linked.code, 1);
    EXPECT_NE(linked.err.find("is the input"), std::string::npos) << linked.err;
    EXPECT_TRUE(tt::SamePixels(tt::ReadBmpFile(input), tt::RandomPicture(13, 9, 5)));
}

// Three inputs share the output name p.bmp. The first is broken and writes nothing, so the second
// may still take the name; only the third is refused.
TEST_F(BatchTest, AlreadyWrittenOnlyWhenSomethingWas) {
    tt::WriteText(dir.File("recipe.txt"), "Negatyw\n");
    for (const char* sub : {"x", "y", "z"}) {
        fs::create_directories(dir.Path() / sub);
    }
    tt::WriteText(dir.File("x/p.bmp"), "BM broken");
    tt::WriteBmpFile(dir.File("y/p.bmp"), tt::RandomPicture(3, 3, 1));
    tt::WriteBmpFile(dir.File("z/p.bmp"), tt::RandomPicture(5, 5, 2));
    const Result r =
        RunTool({"--replay", dir.File("recipe.txt"), "--out-dir", dir.File("out"), "--format",
                 "bmp", dir.File("x/p.bmp"), dir.File("y/p.bmp"), dir.File("z/p.bmp")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("1 of 3 pictures written"), std::string::npos) << r.err;
    // Width 3 is the picture from y; the one from z is 5 wide.
    EXPECT_EQ(tt::ReadBmpFile(dir.File("out/p.bmp")).Width(), 3);
    // Looks backwards from the message for the input it belongs to, then forwards to make sure
    // that no second input got the same message.
    const std::size_t already = r.err.find("already written");
    ASSERT_NE(already, std::string::npos) << r.err;
    EXPECT_NE(r.err.rfind("z/p.bmp", already), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("already written", already + 1), std::string::npos) << r.err;
}

TEST_F(BatchTest, AnInputThatIsNotARegularFileIsSaidToBeSo) {
    fs::create_directories(dir.Path() / "folder.bmp");
    std::vector<std::pair<std::string, std::string>> cases = {
        {dir.File("folder.bmp"), "is a folder"},
        {kDevice, "is a device"},
    };
#ifndef _WIN32
    // Nothing writes to this pipe, and opening one for reading normally waits for a writer. The
    // tool therefore has to look at the kind of file before opening it, or the test would hang.
    ASSERT_EQ(mkfifo(dir.File("pipe.bmp").c_str(), 0600), 0);
    cases.emplace_back(dir.File("pipe.bmp"), "is a named pipe");
#endif
    for (const auto& [path, kind] : cases) {
        const Result r = RunTool({path, dir.File("out.bmp")});
        EXPECT_EQ(r.code, 1);
        // The whole error text is compared, so a second message for the same input would fail the
        // test.
        EXPECT_EQ(r.err, "tonvik-batch: Not a regular file: \"" + path + "\" " + kind + "\n");
    }
    EXPECT_EQ(RunTool({dir.File("missing.bmp"), dir.File("out.bmp")}).err,
              "tonvik-batch: File not found: \"" + dir.File("missing.bmp") + "\"\n");
}

// A name too long to look up is not a missing file, and an output folder that cannot be
// made is not a failed save of the first picture: each is said as it is, once.
#ifndef _WIN32
TEST_F(BatchTest, ANameTooLongOrAFolderThatCannotBeMadeIsSaidWithTheReason) {
    std::string deep = dir.Path().string();
    // Each part has 200 characters, which is allowed for a single name; it is the sum that passes
    // PATH_MAX. The folders are never made, as the lookup already fails on the length.
    while (deep.size() <= PATH_MAX) {
        deep += "/" + std::string(200, 'd');
    }
    const std::string tooLong = deep + "/in.bmp";
    const Result looked = RunTool({tooLong, dir.File("out.bmp")});
    EXPECT_EQ(looked.code, 1);
    EXPECT_EQ(looked.err,
              "tonvik-batch: Cannot open file \"" + tooLong + "\": File name too long\n");

    tt::WriteText(dir.File("recipe.txt"), "Negatyw\n");
    tt::WriteText(dir.File("file"), "a file, not a folder");
    // The first has a regular file where a parent folder should be; the second is a single name of
    // 300 characters, over the usual limit of 255.
    const std::pair<std::string, std::string> folders[] = {
        {dir.File("file/out"), "Not a directory"},
        {dir.File(std::string(300, 'o')), "File name too long"},
    };
    for (const auto& [folder, reason] : folders) {
        // The input is given twice, so a reason repeated for each picture would break the exact
        // comparison below.
        const Result r = RunTool({"--replay", dir.File("recipe.txt"), "--out-dir", folder,
                                  "--format", "png", input, input});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err,
                  "tonvik-batch: Cannot make the folder \"" + folder + "\": " + reason + "\n");
    }
}
#endif

TEST_F(BatchTest, RecipesComeFromFilesAndPipesOnly) {
    fs::create_directories(dir.Path() / "folder");
    const std::string big = dir.File("big.txt");
    // Starts with a valid line, so that the size is what gets it refused.
    tt::WriteText(big, "Negatyw\n");
    fs::resize_file(big, 100 * 1024 * 1024); // sparse
    const std::pair<std::string, std::string> refused[] = {
        {dir.File("folder"), "it is a folder, not a file or a pipe"},
        {kDevice, "it is a device, not a file or a pipe"},
        {big, "it is larger than 16 MB"},
        {dir.File("missing.txt"), "No such file or directory"},
    };
    for (const auto& [recipe, why] : refused) {
        const Result r =
            RunTool({"--replay", recipe, "--out-dir", dir.File("out"), "--format", "bmp", input});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "tonvik-batch: Cannot read the recipe \"" + recipe + "\": " + why + "\n");
    }
    // Shows that the recipe is read before the output folder is made.
    EXPECT_FALSE(fs::exists(dir.File("out")));

#ifndef _WIN32
    // A named pipe, written by another thread, with a byte-order mark.
    ASSERT_EQ(mkfifo(dir.File("recipe.fifo").c_str(), 0600), 0);
    // Opening a named pipe waits until the other end is opened too, so writing it on this thread
    // would block before the tool could start reading.
    std::thread writer([&] { tt::WriteText(dir.File("recipe.fifo"), "\xEF\xBB\xBFNegatyw\n"); });
    const Result r = RunTool({"--replay", dir.File("recipe.fifo"), input, dir.File("out.bmp")});
    writer.join();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(tt::SamePixels(tt::ReadBmpFile(dir.File("out.bmp")),
                               tt::ApplyThroughDocument(input, {{Operation::Negate, {}}})));

    // A pipe's size is known only at its end: the cap holds for all it brings together.
    // One byte over it, so the writer is done before the reader gives up.
    std::thread flood([&] {
        // The cap is 16 << 20 = 16777216 bytes, and this makes 16777217: 8 for the line and
        // 16777209 newlines. Blank lines are allowed in a recipe, so the size alone is wrong.
        const std::string recipe = "Negatyw\n";
        tt::WriteText(dir.File("recipe.fifo"),
                      recipe + std::string((16 << 20) + 1 - recipe.size(), '\n'));
    });
    const Result over = RunTool({"--replay", dir.File("recipe.fifo"), input, dir.File("big.bmp")});
    flood.join();
    EXPECT_EQ(over.code, 1);
    EXPECT_EQ(over.err, "tonvik-batch: Cannot read the recipe \"" + dir.File("recipe.fifo") +
                            "\": it is larger than 16 MB\n");
    EXPECT_FALSE(fs::exists(dir.File("big.bmp")));
#endif
}

// Values that fail on any picture are refused before anything is read or made.
TEST_F(BatchTest, NeverWorkingValuesAreRefusedBeforeAnyPictureIsRead) {
    // The right side is just the start of the expected message. The line number counts from 1, as
    // the second line of the first recipe shows.
    const std::pair<const char*, const char*> cases[] = {
        {"Negatyw\nRozmiar: 0 x 0\n", "Line 2 \"Rozmiar: 0 x 0\": The new size must be at least"},
        {"Rozmiar: 70000 x 70000\n", "Line 1 \"Rozmiar: 70000 x 70000\": "},
        {"Rozjaśnij 900000000\n", "Line 1 \"Rozjaśnij 900000000\": brightness would fail on any"},
        {"Rozjaśnij -900000000\n", "Line 1 \"Rozjaśnij -900000000\": brightness would fail"},
        {"Balans 0 x 900000000 x 0\n", "Line 1 \"Balans 0 x 900000000 x 0\": balance would fail"},
    };
    for (const auto& [recipe, message] : cases) {
        tt::WriteText(dir.File("recipe.txt"), recipe);
        // The input does not exist. An error about the recipe's value instead of a missing file
        // proves which of the two is checked first.
        const Result r = RunTool({"--replay", dir.File("recipe.txt"), "--out-dir", dir.File("out"),
                                  "--format", "bmp", dir.File("missing.bmp")});
        EXPECT_EQ(r.code, 1);
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(r.err.rfind(std::string("tonvik-batch: ") + message, 0), 0u) << r.err;
        EXPECT_FALSE(fs::exists(dir.File("out")));
    }
    // An amount that fails only on bright pixels may work on a dark picture.
    tt::WriteText(dir.File("recipe.txt"), "Rozjaśnij 842150400\n");
    TBitmap dark;
    dark.Allocate(2, 2, PixelFormat::pf24bit);
    // Clears both rows in one call, which relies on them lying one after the other from row 0,
    // Stride() bytes apart.
    std::memset(dark.ScanLine(0), 0, dark.Stride() * 2);
    tt::WriteBmpFile(dir.File("dark.bmp"), dark);
    EXPECT_EQ(
        RunTool({"--replay", dir.File("recipe.txt"), dir.File("dark.bmp"), dir.File("out.bmp")})
            .code,
        0);
    // The same value that a recipe is refused for with code 1 gives code 2 as a named operation,
    // even on the dark picture.
    EXPECT_EQ(RunTool({dir.File("dark.bmp"), dir.File("o.bmp"), "brightness=900000000"}).code, 2);
}

// After "--" words count as file names even with a leading dash: "--time" becomes the input and
// leaves the option off, and the last name is the output. Before it, an unknown option throws.
TEST(BatchOptions, DoubleDashEndsTheOptionsAndHelpIsAsked) {
    const cli::BatchOptions o = cli::ParseBatchOptions({"--log", "--", "--time", "-out.png"});
    EXPECT_TRUE(o.log);
    EXPECT_FALSE(o.time);
    EXPECT_EQ(o.inputs, std::vector<std::string>{"--time"});
    EXPECT_EQ(o.output, "-out.png");
    EXPECT_THROW(cli::ParseBatchOptions({"-x", "in.bmp", "out.png"}), Exception);
    // Asking for help is enough by itself: no input or output has to be given, and it may stand
    // between file names.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"-h"}, {"--help"}, {"--log", "-h"}, {"in.bmp", "-h", "out.png"}}) {
        EXPECT_TRUE(cli::ParseBatchOptions(args).help);
    }
    EXPECT_FALSE(cli::ParseBatchOptions({"--", "-h", "out.png"}).help);
}
