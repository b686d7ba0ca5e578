// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Small or sparse files that declare far more than they hold. Each once cost the reader
// minutes or gigabytes; now each is refused from its header, its size or its first bytes
// of data, with a message that says why, and the picture being edited stays as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "codecs/png_codec.h"
#include "core/errors.h"
#include "core/limits.h"
#include "document/document.h"
#include "files/mapped_file.h"
#include "support/bmp_ico_fixtures.h"
#include "support/environment.h"
#include "support/exif_fixtures.h"
#include "support/hostile_fixtures.h"
#include "support/jpeg_png_fixtures.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

using namespace tonvik;
using namespace tonvik::document;
namespace tt = tonvik::testing;

namespace {

using ByteVector = std::vector<std::uint8_t>;

void WriteFile(const std::string& path, const ByteVector& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Loads `name` into a document that holds a 7 x 5 picture; returns the message of the
// refusal ("" when the file was read) and checks that the picture is still there.
std::string LoadMessage(const tt::TempDir& dir, const std::string& name) {
    Document doc;
    tt::WriteBmpFile(dir.File("before.bmp"), tt::RandomPicture(7, 5, 3));
    doc.SetFileName(dir.File("before.bmp"));
    doc.LoadPicture("0");
    doc.SetFileName(dir.File(name));
    std::string message;
    try {
        doc.LoadPicture("0");
    } catch (const Exception& e) {
        message = e.what();
    }
    if (!message.empty()) {
        EXPECT_EQ(doc.Work().Width(), 7) << name;
        EXPECT_EQ(doc.Work().Height(), 5) << name;
    }
    return message;
}

ByteVector IcoWithPng(const ByteVector& png) {
    return tt::MakeIco({{0, 0, 1, png}});
}

// A 54-byte header of an uncompressed 24-bit BMP of width x height.
ByteVector BmpHeader(std::int32_t width, std::int32_t height) {
    tt::DibLayout layout;
    layout.width = width;
    layout.height = height;
    return tt::MakeBmp(layout);
}

} // namespace

TEST(BoundedCost, HostileFilesAreRefusedForWhatTheyAre) {
    tt::TempDir dir;
    struct Case {
        std::string name;
        ByteVector bytes;
        std::uint64_t sparseSize; // 0: the bytes alone
        const char* says;
    };
    const std::uint64_t gib = std::uint64_t{1} << 30;
    const Case cases[] = {
        // Refused by the file's size before a byte is read.
        {"huge.png", tt::MakeRawPng(8, 8, 8, 2, tt::DeflatedZeros(200)), 32 * gib,
         "is too large: 34359738368 bytes"},
        // Within the size, refused at the first chunk of zeros after the header.
        {"sparse.png", tt::MakeRawPng(8, 8, 8, 2, {}), gib, "PNG file is damaged"},
        {"header_of_20000_squared.bmp", BmpHeader(20000, 20000), 1200 * (gib >> 10),
         "20000 x 20000 pixels exceeds the limit of 128 megapixels (set TONVIK_MAX_MEGAPIXELS"},
        // An icon of 32 KB whose PNG entry is 2^28 x 1.
        {"wide_entry.ico", IcoWithPng(tt::MakeRawPng(1U << 28, 1, 1, 0, ByteVector(33 << 10))), 0,
         "268435456 x 1 pixels exceeds the limit of 65535 pixels a side"},
        {"tall.png", tt::MakeRawPng(1, 1U << 28, 1, 0, ByteVector(300 << 10)), 0,
         "1 x 268435456 pixels exceeds the limit of 65535 pixels a side"},
        {"tall_rle.bmp", tt::MakeRleBmp(1, 1 << 28, 33 << 10), 0,
         "1 x 268435456 pixels exceeds the limit of 65535 pixels a side"},
        {"arithmetic_16384_squared.jpg", tt::MakeJpegHeader(0xCA, 16384, 16384, 65533), 0,
         "16384 x 16384 pixels in only 0 bytes of picture data"},
        // Near the limit of pixels with no picture data at all: arithmetic coding needs next
        // to nothing for a flat picture, and a comment padding the file does not count.
        {"arithmetic_near_the_limit.jpg", tt::MakeJpegHeader(0xC9, 11584, 11584, 65533), 0,
         "11584 x 11584 pixels in only 0 bytes of picture data"},
        {"arithmetic_progressive_near_the_limit.jpg", tt::MakeJpegHeader(0xCA, 11584, 11584, 65533),
         0, "11584 x 11584 pixels in only 0 bytes of picture data"},
        // Progressive Huffman coding at a bit a block: plenty for the pixels, too little for
        // the whole picture's coefficients that a progressive file is gathered into.
        {"progressive_bit_a_block.jpg", tt::MakeScanFlood(11584, 11584, 0), 0,
         "11584 x 11584 pixels in only 262088 bytes of picture data"},
        // 81 bytes of image data for a 64-megapixel picture, padded to 1.1 MB.
        {"padded.png", tt::MakeRawPng(8192, 8192, 8, 6, tt::DeflatedZeros(80000), 1100000), 0,
         "Not enough image data"},
        // A scan flood: thousands of scans over a 4096 x 4096 picture.
        {"flood.jpg", tt::MakeScanFlood(4096, 4096, 5000), 0,
         "its scans pass over the picture more than 16 times"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        if (c.sparseSize != 0) {
            if (!tt::WriteSparseFile(path, c.bytes, c.sparseSize)) {
                ADD_FAILURE() << "cannot make a sparse file of " << c.sparseSize << " bytes";
                continue;
            }
        } else {
            WriteFile(path, c.bytes);
        }
        const std::string message = LoadMessage(dir, c.name);
        EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
        std::filesystem::remove(path);
    }
}

TEST(BoundedCost, TheFloodTestIsAFloodAndNotABrokenFile) {
    // The same layout with a few scans is a picture that reads.
    const ByteVector few = tt::MakeScanFlood(64, 48, 3);
    TBitmap bmp;
    TJpegImage jpeg;
    jpeg.Decode(few.data(), few.size(), bmp);
    EXPECT_EQ(bmp.Width(), 64);
    EXPECT_EQ(bmp.Height(), 48);
    EXPECT_TRUE(jpeg.ProgressiveEncoding);
}

TEST(BoundedCost, APictureWithinThePixelsButBeyondTheMemoryIsRefusedByItsBytes) {
    // With a limit of 1 megapixel (10 MiB), a CMYK 1024 x 1024 JPEG of more than one scan
    // needs its bitmap (3 MiB) and 8 MiB of coefficients, gathered whole before the first
    // row comes out.
    struct Case {
        const char* what;
        bool progressive, scanPerComponent;
    };
    const Case cases[] = {
        {"progressive", true, false},
        {"sequential, a scan for each component", false, true},
    };
    for (const Case& c : cases) {
        tt::JpegLayout layout;
        layout.width = 1024;
        layout.height = 1024;
        layout.colour = tt::JpegColour::Cmyk;
        layout.progressive = c.progressive;
        layout.scanPerComponent = c.scanPerComponent;
        layout.pixel = [](int x, int y, std::uint8_t* s) {
            s[0] = static_cast<std::uint8_t>(x);
            s[1] = static_cast<std::uint8_t>(y);
            s[2] = 0;
            s[3] = 255;
        };
        const ByteVector file = tt::MakeJpeg(layout);
        TBitmap bmp;
        TJpegImage jpeg;
        tt::SetVariable(kMaxMegapixelsVariable, "1");
        try {
            jpeg.Decode(file.data(), file.size(), bmp);
            ADD_FAILURE() << c.what << ": was read";
        } catch (const EPictureTooLarge& e) {
            EXPECT_EQ(e.reason, EPictureTooLarge::Reason::Bytes) << c.what;
            EXPECT_NE(std::string(e.what()).find("more than the 10 MiB allowed with the limit of "
                                                 "1 megapixels (set TONVIK_MAX_MEGAPIXELS"),
                      std::string::npos)
                << c.what << ": " << e.what();
        }
        tt::SetVariable(kMaxMegapixelsVariable, nullptr);
        jpeg.Decode(file.data(), file.size(), bmp);
        EXPECT_EQ(bmp.Width(), 1024) << c.what;
    }
}

// Reading a named pipe would wait for a writer that may never come, and a device may
// never end: neither is read, and a pipe with no writer is refused at once.
TEST(BoundedCost, APipeADeviceOrAFolderIsRefusedWithoutWaiting) {
    tt::TempDir dir;
    std::vector<std::pair<std::string, std::string>> cases = {
        {dir.Path().string(), "it is a folder"},
    };
#ifdef _WIN32
    cases.emplace_back("NUL", "it is not a regular file");
#else
    const std::string fifo = dir.File("pipe.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cases.emplace_back(fifo, "it is not a regular file");
    cases.emplace_back("/dev/zero", "it is not a regular file");
#endif
    for (const auto& [path, says] : cases) {
        try {
            const MappedFile file(path);
            ADD_FAILURE() << path << " was read";
        } catch (const EFileError& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    }
}

// EXIF whose entries all point at the same bytes, whose pointers loop, or whose maker note
// is a directory of tens of thousands of entries on one shared value: the work is bounded
// by the block's size (each directory is visited once, the maker note is never parsed),
// the loop is taken out with a warning, and what holds is saved as it was.
TEST(BoundedCost, ExifPointersRepeatingAndLoopingCostOnlyTheirBytes) {
    struct Case {
        const char* name;
        ByteVector exif;
        const char* warning; // "" for none
        std::size_t keptAt, keptSize;
    };
    const tt::CameraExif bomb = tt::MakerNoteBombExif(60000, 150000);
    const Case cases[] = {
        {"repeated_pointers.png", tt::RepeatedPointersExif(60000, 150000),
         "(the EXIF directory overlaps another directory)", 10, 12 * 60000},
        {"maker_note_bomb.png", bomb.block, "", bomb.makerNoteAt, bomb.makerNoteSize},
    };
    tt::TempDir dir;
    for (const Case& c : cases) {
        ImageMetadata m;
        m.exif = c.exif;
        WriteFile(dir.File(c.name), EncodePng(tt::RandomPicture(6, 4, 1), false, &m));
        Document doc;
        doc.SetFileName(dir.File(c.name));
        ASSERT_EQ(doc.LoadPicture({}), Document::LoadResult::Loaded) << c.name;
        if (*c.warning == '\0') {
            EXPECT_EQ(doc.MetadataWarning(), "") << c.name;
        } else {
            EXPECT_NE(doc.MetadataWarning().find(c.warning), std::string::npos)
                << c.name << ": " << doc.MetadataWarning();
        }
        doc.SaveTo(SaveFormat::Png, dir.File("saved.png"));
        doc.SetFileName(dir.File("saved.png"));
        ASSERT_EQ(doc.LoadPicture({}), Document::LoadResult::Loaded) << c.name;
        const ByteVector& saved = doc.Metadata().exif;
        ASSERT_GE(saved.size(), c.keptAt + c.keptSize) << c.name;
        EXPECT_TRUE(std::equal(saved.begin() + static_cast<std::ptrdiff_t>(c.keptAt),
                               saved.begin() + static_cast<std::ptrdiff_t>(c.keptAt + c.keptSize),
                               c.exif.begin() + static_cast<std::ptrdiff_t>(c.keptAt)))
            << c.name;
    }
}
