// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/batch_options.h"
#include "cli/batch_run.h"
#include "support/jpeg_png_fixtures.h"
#include "support/metadata_fixtures.h"
#include "support/temp_dir.h"

using namespace tonvik;
namespace tt = tonvik::testing;

namespace {

// Gives each test a small JPEG that carries a camera make, a GPS latitude and a colour profile,
// and runs the batch tool on it within the test's own process. `dir` has to stay declared before
// `input`, whose initializer uses it. `photo` keeps what was written, as the reference for what is
// read back.
struct BatchMetadataTest : ::testing::Test {
    tt::TempDir dir;
    std::string input = dir.File("photo.jpg");
    tt::PhotoMetadata photo;

    void SetUp() override {
        tt::JpegLayout layout;
        layout.pixel = [](int x, int y, std::uint8_t* s) { s[0] = s[1] = s[2] = x * 30 + y; };
        WriteFile(input, tt::MakeJpeg(layout));
        photo.make = "Tonvik Optics";
        // EXIF rationals for degrees, minutes and seconds: 52, 13 and 4000/100 = 40.
        photo.gpsLatitude = "52/1 13/1 4000/100";
        photo.icc = tt::MakeIccProfile(700);
        // Adds to the file that is already there, so the JPEG has to be written first.
        tt::WritePhotoMetadata(input, photo);
    }
    static void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Expects exit code 0 and hands back the error stream, where warnings of a successful run show
    // up.
    std::string Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        EXPECT_EQ(cli::RunBatch(cli::ParseBatchOptions(args), out, err), 0) << err.str();
        return err.str();
    }
};

} // namespace

TEST_F(BatchMetadataTest, KeepsMetadataUnlessToldToStripIt) {
    Run({input, dir.File("kept.png"), "negate"});
    const tt::PhotoMetadata kept = tt::ReadPhotoMetadata(dir.File("kept.png"));
    EXPECT_EQ(kept.make, photo.make);
    EXPECT_EQ(kept.gpsLatitude, photo.gpsLatitude);
    EXPECT_EQ(kept.icc, photo.icc);

    // The input still has its metadata, as the PNG above has shown, so empty fields here come from
    // the option. Both output formats are tried.
    for (const char* name : {"stripped.jpg", "stripped.png"}) {
        Run({"--strip-metadata", input, dir.File(name), "negate"});
        const tt::PhotoMetadata stripped = tt::ReadPhotoMetadata(dir.File(name));
        EXPECT_EQ(stripped.make, "") << name;
        EXPECT_EQ(stripped.gpsLatitude, "") << name;
        EXPECT_TRUE(stripped.icc.empty()) << name;
    }
}

TEST_F(BatchMetadataTest, UnreadableExifIsAWarningAndThePictureIsStillWritten) {
    std::ifstream in(input, std::ios::binary);
    // The segment goes in at offset 2, behind the two-byte start marker. Its length 0x000E is 14:
    // 2 for the length field itself, 6 for "Exif" with its two zero bytes and 6 for the garbage.
    // The explicit sizes keep the zero bytes in the strings.
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // An APP1 EXIF segment whose TIFF header is garbage, first after the start marker.
    bytes.insert(2, std::string("\xFF\xE1\x00\x0E", 4) + std::string("Exif\0\0", 6) + "ZZZZZZ");
    std::ofstream(dir.File("broken.jpg"), std::ios::binary) << bytes;
    const std::string err = Run({dir.File("broken.jpg"), dir.File("out.jpg")});
    EXPECT_NE(err.find("warning: " + dir.File("broken.jpg") + ": The picture's EXIF data"),
              std::string::npos)
        << err;
    EXPECT_TRUE(std::ifstream(dir.File("out.jpg")).good());
}
