// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/document.h"

#include <cstdlib>
#include <filesystem>

#include <csignal>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "core/errors.h"
#include "files/file_io.h"
#include "support/files.h"
#include "support/jpeg_png_fixtures.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

using namespace tonvik;
using namespace tonvik::document;
using tonvik::testing::TempDir;
namespace tt = tonvik::testing;
namespace fs = std::filesystem;

namespace {

// A document holding a small random picture loaded from a BMP file, with one log line.
struct LoadedDocument {
    // Declared before the document, so the folder is made first and removed last.
    TempDir dir;
    Document doc;
    // The checks here are EXPECT and not ASSERT because a fatal assertion returns from its
    // function, which a constructor does not allow.
    LoadedDocument() {
        tt::WriteBmpFile(dir.File("a.bmp"), tt::RandomPicture(7, 5, 3));
        doc.SetFileName(dir.File("a.bmp"));
        EXPECT_EQ(doc.LoadPicture(), Document::LoadResult::Loaded);
        // Leaves "\nNegatyw" in the log, so that a test can tell a log that was kept from one that
        // was emptied.
        doc.Apply(Operation::Negate, {});
    }
};

} // namespace

TEST(DocumentLoad, MissingFileChangesNothing) {
    LoadedDocument d;
    d.doc.SetFileName(d.dir.File("gone.png"));
    // A missing file is reported by the result, not by an exception, and unlike an unrecognised
    // one it leaves the log alone.
    EXPECT_EQ(d.doc.LoadPicture(), Document::LoadResult::Missing);
    EXPECT_EQ(d.doc.Log().Text(), "\nNegatyw");
    EXPECT_EQ(d.doc.Work().Width(), 7);
}

TEST(DocumentLoad, UnrecognisedExtensionOnlyEmptiesTheLog) {
    LoadedDocument d;
    // One name has an extension that is not read, the other has none at all; both end the same
    // way.
    for (const char* name : {"picture.gif", "README"}) {
        tt::WriteText(d.dir.File(name), "not a picture");
        d.doc.SetFileName(d.dir.File(name));
        EXPECT_EQ(d.doc.LoadPicture(), Document::LoadResult::Unrecognised);
        EXPECT_EQ(d.doc.Log().Text(), "");
        EXPECT_EQ(d.doc.Work().Width(), 7);
    }
}

TEST(DocumentLoad, ExtensionIsComparedInLowerCase) {
    TempDir dir;
    const TBitmap pic = tt::RandomPicture(4, 3, 9);
    // The second name has two dots, and only what follows the last one chooses the reader.
    for (const char* name : {"PHOTO.BMP", "name.tar.Bmp"}) {
        tt::WriteBmpFile(dir.File(name), pic);
        Document doc;
        doc.SetFileName(dir.File(name));
        EXPECT_EQ(doc.LoadPicture(), Document::LoadResult::Loaded) << name;
        EXPECT_TRUE(tt::SamePixels(doc.Work(), pic)) << name;
    }
}

TEST(DocumentLoad, DamagedFileRaisesAndKeepsPictureAndLog) {
    LoadedDocument d;
    TBitmap before;
    // A copy of the pixels, taken after the negation, to compare with once each load has failed.
    before.Assign(d.doc.Work());
    for (const char* name : {"bad.png", "bad.jpg", "bad.bmp", "bad.ico"}) {
        tt::WriteText(d.dir.File(name), "this is not a picture at all");
        d.doc.SetFileName(d.dir.File(name));
        // The base class is expected because four different readers do the refusing. The "0" is
        // the icon size text, which has to be a valid number for the .ico file to be read at all.
        EXPECT_THROW(d.doc.LoadPicture("0"), Exception) << name;
        EXPECT_TRUE(tt::SamePixels(d.doc.Work(), before)) << name;
        EXPECT_EQ(d.doc.Log().Text(), "\nNegatyw") << name;
    }
}

TEST(DocumentLoad, IconSizeTextIsConvertedBeforeTheFileIsRead) {
    LoadedDocument d;
    tt::WriteText(d.dir.File("x.ico"), "whatever");
    d.doc.SetFileName(d.dir.File("x.ico"));
    // The file is no icon either, so the type of the exception tells which was looked at first:
    // the size text, before any byte of the file.
    EXPECT_THROW(d.doc.LoadPicture("abc"), EConvertError);
    EXPECT_EQ(d.doc.Log().Text(), "\nNegatyw");
}

TEST(DocumentApply, BadFieldTextsChangeNothing) {
    const char* bad[] = {"", "abc", "2.5", "+", "-", "2147483648", "-2147483649", "１２"};
    LoadedDocument d;
    TBitmap before;
    before.Assign(d.doc.Work());
    // Walking the program's own table means that an operation added there with arguments is tested
    // without a change here.
    for (const OperationInfo& info : Operations()) {
        if (info.arguments.empty()) {
            continue;
        }
        const Operation op = info.op;
        for (const char* text : bad) {
            // The bad text stands in the first two fields because operations read different ones:
            // brightness takes the first, balance the second to fourth. The valid "1"s leave
            // balance a single field to fail on.
            FieldTexts f{text, text, "1", "1"};
            // The texts must be converted before a pixel or the log is touched, or a refusal would
            // leave the work half done.
            EXPECT_THROW(d.doc.Apply(op, f), EConvertError)
                << Info(op).listText << " '" << text << "'";
            EXPECT_TRUE(tt::SamePixels(d.doc.Work(), before));
            EXPECT_EQ(d.doc.Log().Text(), "\nNegatyw");
        }
    }
}

TEST(DocumentApply, OperationsOnNoPictureStillRecordTheirLine) {
    Document doc;
    // With no picture the operation has no pixels to change, but its field text is still read and
    // its line still written.
    doc.Apply(Operation::Brightness, FieldTexts{"20"});
    doc.Apply(Operation::Blur, {});
    doc.Apply(Operation::TurnLeft, {});
    EXPECT_EQ(doc.Log().Text(), "\nRozjaśnij 20\nRozmycie\nObrót lewo");
    EXPECT_TRUE(doc.Work().Empty());
}

// The quarter turns and mirrors of a 3 x 2 picture whose rows hold a b c and d e f.
TEST(DocumentApply, TurnsAndMirrorsMovePixelsTheWayTheyAreNamed) {
    TBitmap source;
    source.Allocate(3, 2, PixelFormat::pf32bit);
    const std::string letters = "abcdef";
    for (int i = 0; i < 6; ++i) {
        // Each letter is a level of red, from a = 10 to f = 60. The index i = 4 gives x = 1, y = 1
        // and red 50, the letter e.
        source.SetPixel(i % 3, i / 3, RGBColor(10 * (i + 1), 0, 0));
    }
    TempDir dir;
    tt::WriteBmpFile(dir.File("abc.bmp"), source);
    // Rows top first, each left to right.
    const std::pair<Operation, std::vector<std::string>> cases[] = {
        {Operation::TurnRight, {"da", "eb", "fc"}},
        {Operation::TurnLeft, {"cf", "be", "ad"}},
        {Operation::FlipVertical, {"def", "abc"}},
        {Operation::FlipHorizontal, {"cba", "fed"}},
    };
    for (const auto& [op, rows] : cases) {
        // A fresh document for each operation, so that each starts from the unturned picture.
        Document doc;
        doc.SetFileName(dir.File("abc.bmp"));
        ASSERT_EQ(doc.LoadPicture(), Document::LoadResult::Loaded);
        doc.Apply(op, {});
        // The rows are counted after the operation: a quarter turn makes the 3 x 2 picture 2 wide
        // and 3 high.
        std::vector<std::string> seen(doc.Work().Height());
        for (int y = 0; y < doc.Work().Height(); ++y) {
            for (int x = 0; x < doc.Work().Width(); ++x) {
                // The lowest byte of a TColor is its red channel.
                const int red = static_cast<int>(doc.Work().GetPixel(x, y) & 0xFF);
                // Turns the red level back into its letter: 40 gives index 3, d. Any other level
                // shows as '?', so a changed colour fails as surely as a moved pixel.
                seen[y] += red % 10 == 0 && red >= 10 && red <= 60 ? letters[red / 10 - 1] : '?';
            }
        }
        EXPECT_EQ(seen, rows) << Info(op).listText;
    }
}

TEST(DocumentSave, NoPictureIsAnErrorAndWritesNothing) {
    TempDir dir;
    Document doc;
    for (SaveFormat f : {SaveFormat::Jpeg, SaveFormat::Png, SaveFormat::Bmp}) {
        EXPECT_THROW(doc.Save(f, dir.File("out")), Exception);
    }
    // An empty folder also rules out a temporary file left by a failed save.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(DocumentSave, AppendsTheExtensionUnlessTheNameEndsInItAndKeepsTheDocument) {
    LoadedDocument d;
    d.doc.Save(SaveFormat::Bmp, d.dir.File("photo"));
    // The ending is compared without regard to case, so .BMP counts and keeps its spelling.
    d.doc.Save(SaveFormat::Bmp, d.dir.File("other.BMP"));
    EXPECT_TRUE(fs::exists(d.dir.File("photo.bmp")));
    EXPECT_TRUE(fs::exists(d.dir.File("other.BMP")));
    EXPECT_FALSE(fs::exists(d.dir.File("other.BMP.bmp")));
    struct Case {
        SaveFormat format;
        const char* chosen;
        const char* final;
    };
    // An extension counts only if it belongs to the format being saved: a.jpg saved as PNG becomes
    // a.jpg.png. A dot in a folder name does not count.
    const Case cases[] = {
        {SaveFormat::Jpeg, "a", "a.jpg"},        {SaveFormat::Jpeg, "a.JPG", "a.JPG"},
        {SaveFormat::Jpeg, "a.jpeg", "a.jpeg"},  {SaveFormat::Png, "a.png", "a.png"},
        {SaveFormat::Png, "a.jpg", "a.jpg.png"}, {SaveFormat::Bmp, "dir.bmp/a", "dir.bmp/a.bmp"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Document::FinalName(c.format, c.chosen), c.final);
    }
    EXPECT_EQ(d.doc.Log().Text(), "\nNegatyw");
    // Saving under another name does not make that file the document's own.
    EXPECT_EQ(d.doc.FileName(), d.dir.File("a.bmp"));
}

// A progressive JPEG makes every JPEG saved after it progressive until a baseline one is
// opened, and an interlaced PNG every PNG interlaced until a plain one is; BMP files change
// neither. So whether the picture is read to be looked at or for an operation.
TEST(DocumentSave, TheLastJpegAndPngOpenedSetHowJpegAndPngAreWritten) {
    TempDir dir;
    // The string is built from a pair of iterators, so zero bytes inside the file do not end it
    // early.
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        tt::WriteText(dir.File(name), std::string(bytes.begin(), bytes.end()));
    };
    // Over 16 x 8 pixels the largest values are 15 * 9 = 135 and 7 * 20 = 140, so nothing wraps in
    // a byte.
    const auto pixel = [](int x, int y, std::uint8_t* s) {
        s[0] = static_cast<std::uint8_t>(x * 9);
        s[1] = static_cast<std::uint8_t>(y * 20);
        s[2] = static_cast<std::uint8_t>(x ^ y);
    };
    for (const bool progressive : {false, true}) {
        write(progressive ? "progressive.jpg" : "baseline.jpg",
              tt::MakeJpeg({16, 8, tt::JpegColour::Rgb, progressive, 90, pixel}));
    }
    for (const bool interlaced : {false, true}) {
        tt::PngLayout png;
        png.width = 16;
        png.height = 8;
        png.interlaced = interlaced;
        // PNG samples are passed as 16-bit values here, so the bytes are made first and then
        // widened one by one.
        png.pixel = [pixel](int x, int y, std::uint16_t* s) {
            std::uint8_t rgb[3];
            pixel(x, y, rgb);
            std::copy(rgb, rgb + 3, s);
        };
        write(interlaced ? "interlaced.png" : "plain.png", tt::MakePng(png));
    }
    tt::WriteBmpFile(dir.File("picture.bmp"), tt::RandomPicture(7, 5, 3));
    struct Step {
        const char* opened;
        bool progressive, interlaced; // how the next JPEG and PNG are saved
    };
    // The order matters: what one file sets carries over to the steps after it. After
    // interlaced.png and progressive.jpg both settings are on, picture.bmp leaves them so, and
    // plain.png then turns off only the interlacing. The first row shows the state before any JPEG
    // or PNG was opened.
    const Step steps[] = {
        {"picture.bmp", false, false},   {"interlaced.png", false, true},
        {"progressive.jpg", true, true}, {"picture.bmp", true, true},
        {"plain.png", true, false},      {"interlaced.png", true, true},
        {"baseline.jpg", false, true},   {"plain.png", false, false},
    };
    for (const bool forOperations : {false, true}) {
        Document doc;
        // The same steps run twice, once for each way of reading a picture, and must give the same
        // files.
        doc.SetLoadForOperations(forOperations);
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.opened) + (forOperations ? ", read for operations" : ""));
            doc.SetFileName(dir.File(step.opened));
            ASSERT_EQ(doc.LoadPicture(), Document::LoadResult::Loaded);
            if (forOperations) {
                doc.Apply(Operation::Negate, {});
            }
            doc.SaveTo(SaveFormat::Jpeg, dir.File("out.jpg"));
            doc.SaveTo(SaveFormat::Png, dir.File("out.png"));
            // The saved files themselves are read back, so the check covers what was written and
            // not merely what the document remembers.
            EXPECT_EQ(tt::ReadJpeg(ReadFileBytes(dir.File("out.jpg"))).progressive,
                      step.progressive);
            EXPECT_EQ(tt::ReadPng(ReadFileBytes(dir.File("out.png"))).interlaced, step.interlaced);
        }
    }
}

TEST(DocumentSave, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    LoadedDocument d;
    // A target that is a folder.
    fs::create_directory(d.dir.File("folder.bmp"));
    // Save appends .bmp to the name, which makes the target the folder created above.
    EXPECT_THROW(d.doc.Save(SaveFormat::Bmp, d.dir.File("folder")), EFileError);
#ifndef _WIN32
    // A folder we may not write to (root may write anywhere, so only checked otherwise).
    // Windows has no such mode for a folder.
    const fs::path locked = d.dir.Path() / "locked";
    fs::create_directory(locked);
    tt::WriteText((locked / "old.bmp").string(), "old contents");
    // Without the write permission no file can be created or replaced in the folder, though its
    // contents can still be read.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (geteuid() != 0) {
        EXPECT_THROW(d.doc.Save(SaveFormat::Bmp, (locked / "old").string()), EFileError);
        EXPECT_EQ(tt::ReadText((locked / "old.bmp").string()), "old contents");
    }
    // Given back so that the folder can be emptied and removed with the rest of the temporary
    // directory.
    fs::permissions(locked, fs::perms::owner_all);
#endif
    for (const auto& entry : fs::recursive_directory_iterator(d.dir.Path())) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// Limits on a file's size and small file systems are set up the POSIX way.
#ifndef _WIN32
// A file size limit (RLIMIT_FSIZE, with SIGXFSZ ignored so that the write fails with
// EFBIG instead of ending the process) makes every writer fail halfway, for any user.
class FileSizeLimit {
public:
    // Remembers the old limit and signal handler, then lowers only the soft limit. The hard limit
    // stays, since an ordinary process may raise its soft limit up to the hard one but may not
    // raise the hard one again. Both settings apply to the whole process, so the object should
    // live no longer than the save it is meant to stop.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    // A copy would put the old settings back a second time, perhaps while the original should
    // still be limiting.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

TEST(DocumentSave, AWriteCutShortKeepsTheOldFileAndLeavesNoTemporary) {
    TempDir dir;
    // Random pixels compress badly, so the 40,000 of them exceed the 4096 bytes allowed below in
    // each format.
    tt::WriteBmpFile(dir.File("big.bmp"), tt::RandomPicture(200, 200, 1));
    Document doc;
    doc.SetFileName(dir.File("big.bmp"));
    ASSERT_EQ(doc.LoadPicture(), Document::LoadResult::Loaded);
    const fs::path folder = dir.Path() / "out";
    for (SaveFormat format : {SaveFormat::Jpeg, SaveFormat::Png, SaveFormat::Bmp}) {
        SCOPED_TRACE(Document::Extension(format));
        // Each format starts with a new folder, so the count below sees only what its own save
        // left.
        fs::remove_all(folder);
        fs::create_directory(folder);
        const std::string old = (folder / "photo").string() + Document::Extension(format);
        tt::WriteText(old, "old contents");
        {
            // The inner scope ends the limit right after the save, before the test goes on with
            // files of its own.
            const FileSizeLimit limit(4096);
            EXPECT_THROW(doc.Save(format, (folder / "photo").string()), Exception);
        }
        EXPECT_EQ(tt::ReadText(old), "old contents");
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().string(), old) << "left behind";
            ++files;
        }
        // The loop alone would pass on an empty folder; the count makes sure the old file is still
        // there.
        EXPECT_EQ(files, 1u);
    }
}

TEST(DocumentSave, AFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string mountPoint = dir.File("small");
    fs::create_directory(mountPoint);
    // The path is quoted for the shell, and error output is dropped because a refusal to mount is
    // an expected outcome.
    const std::string mount = "mount -t tmpfs -o size=32k tmpfs '" + mountPoint + "' 2>/dev/null";
    // Mounting usually needs root, so elsewhere the test is skipped rather than failed.
    if (std::system(mount.c_str()) != 0) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    const std::string old = mountPoint + "/photo.bmp";
    tt::WriteText(old, "old contents");
    Document doc;
    // The source picture lies outside the small file system, which must have room for the old file
    // but not for the 200 x 200 picture.
    tt::WriteBmpFile(dir.File("big.bmp"), tt::RandomPicture(200, 200, 1));
    doc.SetFileName(dir.File("big.bmp"));
    doc.LoadPicture();
    EXPECT_THROW(doc.Save(SaveFormat::Bmp, mountPoint + "/photo"), EFileError);
    EXPECT_EQ(tt::ReadText(old), "old contents");
    std::size_t files = 0;
    // Only the number of entries matters here: a temporary file would make it two, a lost
    // photo.bmp none.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(mountPoint)) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
    // Clean-up only: a mount left behind is the test machine's, not the program's, fault.
    [[maybe_unused]] const int unmounted = std::system(("umount '" + mountPoint + "'").c_str());
}
#endif
