#include "document/document.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/errors.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

using namespace tonvik;
using namespace tonvik::document;
using tonvik::testing::TempDir;
namespace tt = tonvik::testing;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A document holding a small random picture loaded from a BMP file, with one log line.
struct LoadedDocument {
    TempDir dir;
    Document doc;
    LoadedDocument() {
        tt::WriteBmpFile(dir.File("a.bmp"), tt::RandomPicture(7, 5, 3));
        doc.SetFileName(dir.File("a.bmp"));
        EXPECT_EQ(doc.LoadPicture(), Document::LoadResult::Loaded);
        doc.Apply(Operation::Negate, {});
    }
};

} // namespace

TEST(DocumentLoad, MissingFileChangesNothing) {
    LoadedDocument d;
    d.doc.SetFileName(d.dir.File("gone.png"));
    EXPECT_EQ(d.doc.LoadPicture(), Document::LoadResult::Missing);
    EXPECT_EQ(d.doc.Log().Text(), "\nNegatyw");
    EXPECT_EQ(d.doc.Work().Width(), 7);
}

TEST(DocumentLoad, UnrecognisedExtensionOnlyEmptiesTheLog) {
    LoadedDocument d;
    for (const char* name : {"picture.gif", "README"}) {
        WriteText(d.dir.File(name), "not a picture");
        d.doc.SetFileName(d.dir.File(name));
        EXPECT_EQ(d.doc.LoadPicture(), Document::LoadResult::Unrecognised);
        EXPECT_EQ(d.doc.Log().Text(), "");
        EXPECT_EQ(d.doc.Work().Width(), 7);
    }
}

TEST(DocumentLoad, ExtensionIsComparedInLowerCase) {
    TempDir dir;
    const TBitmap pic = tt::RandomPicture(4, 3, 9);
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
    before.Assign(d.doc.Work());
    for (const char* name : {"bad.png", "bad.jpg", "bad.bmp", "bad.ico"}) {
        WriteText(d.dir.File(name), "this is not a picture at all");
        d.doc.SetFileName(d.dir.File(name));
        EXPECT_THROW(d.doc.LoadPicture("0"), Exception) << name;
        EXPECT_TRUE(tt::SamePixels(d.doc.Work(), before)) << name;
        EXPECT_EQ(d.doc.Log().Text(), "\nNegatyw") << name;
    }
}

TEST(DocumentLoad, IconSizeTextIsConvertedBeforeTheFileIsRead) {
    LoadedDocument d;
    WriteText(d.dir.File("x.ico"), "whatever");
    d.doc.SetFileName(d.dir.File("x.ico"));
    EXPECT_THROW(d.doc.LoadPicture("abc"), EConvertError);
    EXPECT_EQ(d.doc.Log().Text(), "\nNegatyw");
}

TEST(DocumentApply, BadFieldTextsChangeNothing) {
    const char* bad[] = {"", "abc", "2.5", "+", "-", "2147483648", "-2147483649", "１２"};
    LoadedDocument d;
    TBitmap before;
    before.Assign(d.doc.Work());
    for (const OperationInfo& info : Operations()) {
        if (info.arguments.empty()) {
            continue;
        }
        const Operation op = info.op;
        for (const char* text : bad) {
            FieldTexts f{text, text, "1", "1"};
            EXPECT_THROW(d.doc.Apply(op, f), EConvertError)
                << Info(op).listText << " '" << text << "'";
            EXPECT_TRUE(tt::SamePixels(d.doc.Work(), before));
            EXPECT_EQ(d.doc.Log().Text(), "\nNegatyw");
        }
    }
}

TEST(DocumentApply, OperationsOnNoPictureStillRecordTheirLine) {
    Document doc;
    doc.Apply(Operation::Brightness, FieldTexts{"20"});
    doc.Apply(Operation::Blur, {});
    doc.Apply(Operation::TurnLeft, {});
    EXPECT_EQ(doc.Log().Text(), "\nRozjaśnij 20\nRozmycie\nObrót lewo");
    EXPECT_TRUE(doc.Work().Empty());
}

TEST(DocumentSave, NoPictureIsAnErrorAndWritesNothing) {
    TempDir dir;
    Document doc;
    for (SaveFormat f : {SaveFormat::Jpeg, SaveFormat::Png, SaveFormat::Bmp}) {
        EXPECT_THROW(doc.Save(f, dir.File("out")), Exception);
    }
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(DocumentSave, AppendsTheExtensionAlwaysAndKeepsTheDocument) {
    LoadedDocument d;
    d.doc.Save(SaveFormat::Bmp, d.dir.File("photo"));
    d.doc.Save(SaveFormat::Bmp, d.dir.File("photo.bmp"));
    EXPECT_TRUE(fs::exists(d.dir.File("photo.bmp")));
    EXPECT_TRUE(fs::exists(d.dir.File("photo.bmp.bmp")));
    EXPECT_EQ(d.doc.Log().Text(), "\nNegatyw");
    EXPECT_EQ(d.doc.FileName(), d.dir.File("a.bmp"));
}

TEST(DocumentSave, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    LoadedDocument d;
    // A target that is a folder.
    fs::create_directory(d.dir.File("folder.bmp"));
    EXPECT_THROW(d.doc.Save(SaveFormat::Bmp, d.dir.File("folder")), EFileError);
    // A folder we may not write to (root may write anywhere, so only checked otherwise).
    const fs::path locked = d.dir.Path() / "locked";
    fs::create_directory(locked);
    WriteText((locked / "old.bmp").string(), "old contents");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (geteuid() != 0) {
        EXPECT_THROW(d.doc.Save(SaveFormat::Bmp, (locked / "old").string()), EFileError);
        EXPECT_EQ(ReadAll((locked / "old.bmp").string()), "old contents");
    }
    fs::permissions(locked, fs::perms::owner_all);
    for (const auto& entry : fs::recursive_directory_iterator(d.dir.Path())) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

TEST(DocumentSave, AFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string mountPoint = dir.File("small");
    fs::create_directory(mountPoint);
    const std::string mount = "mount -t tmpfs -o size=32k tmpfs '" + mountPoint + "' 2>/dev/null";
    if (std::system(mount.c_str()) != 0) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    const std::string old = mountPoint + "/photo.bmp";
    WriteText(old, "old contents");
    Document doc;
    tt::WriteBmpFile(dir.File("big.bmp"), tt::RandomPicture(200, 200, 1));
    doc.SetFileName(dir.File("big.bmp"));
    doc.LoadPicture();
    EXPECT_THROW(doc.Save(SaveFormat::Bmp, mountPoint + "/photo"), EFileError);
    EXPECT_EQ(ReadAll(old), "old contents");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(mountPoint)) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
    std::system(("umount '" + mountPoint + "'").c_str());
}
