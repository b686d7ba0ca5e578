// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every file of tests/codecs/malformed/ (written by make_malformed.py) must fail with
// one error that names what is wrong (EInvalidGraphic, or EPictureTooLarge for a size
// beyond the limits), and leave the picture it was decoded into as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "codecs/bmp_codec.h"
#include "codecs/ico_codec.h"
#include "codecs/jpeg_image.h"
#include "codecs/png_image.h"
#include "core/errors.h"
#include "core/limits.h"
#include "files/file_io.h"

using namespace tonvik;
namespace fs = std::filesystem;

namespace {

// What each message must contain, so a file fails for the reason it was made for.
const std::map<std::string, std::string> kExpected = {
    {"bmp_7_bits.bmp", "uses 7 bits per pixel"},
    {"bmp_absurd_size.bmp", "too large"},
    {"bmp_absurd_size_rle.bmp", "too large"},
    {"bmp_rle8_huge_from_few_bytes.bmp", "cannot hold a 8192 x 8192 picture"},
    {"bmp_cut_bit_fields.bmp", "bit fields run past the end"},
    {"bmp_cut_file_header.bmp", "ends inside its file header"},
    {"bmp_cut_info_header.bmp", "ends inside its bitmap header"},
    {"bmp_cut_pixels.bmp", "pixel data needs 48 bytes but the file holds 24"},
    {"bmp_empty.bmp", "does not start with the BMP signature"},
    {"bmp_header_size_20.bmp", "a bitmap header of 20 bytes"},
    {"bmp_jpeg_inside.bmp", "JPEG compression inside"},
    {"bmp_large_size_short_file.bmp", "pixel data needs"},
    {"bmp_negative_width.bmp", "no pixels"},
    {"bmp_no_colour_table.bmp", "has no colour table"},
    {"bmp_not_a_bmp.bmp", "does not start with the BMP signature"},
    {"bmp_offset_in_header.bmp", "points into its header"},
    {"bmp_offset_past_end.bmp", "lies past the end of the file"},
    {"bmp_rle4_run_past_row.bmp", "RLE run goes past the end of a row"},
    {"bmp_rle8_cut.bmp", "RLE data ends before the end of the picture"},
    {"bmp_rle8_cut_literal.bmp", "RLE data ends inside a run"},
    {"bmp_rle8_delta_past_picture.bmp", "RLE offset moves past the edge"},
    {"bmp_rle8_literal_past_row.bmp", "RLE run goes past the end of a row"},
    {"bmp_rle8_rows_past_last.bmp", "goes on past the last row"},
    {"bmp_rle8_run_past_row.bmp", "RLE run goes past the end of a row"},
    {"bmp_rle_on_24_bits.bmp", "RLE compression does not match"},
    {"bmp_unknown_compression.bmp", "unknown compression (9)"},
    {"bmp_zero_height.bmp", "no pixels"},
    {"bmp_zero_width.bmp", "no pixels"},
    {"ico_absurd_size.ico", "too large"},
    {"ico_colour_table_past_image.ico", "colour table runs past"},
    {"ico_compressed_image.ico", "compressed image"},
    {"ico_cursor_type.ico", "does not start with an icon directory"},
    {"ico_cut_image.ico", "pixel data needs"},
    {"ico_directory_past_end.ico", "directory runs past the end"},
    {"ico_empty.ico", "too short to hold an icon directory"},
    {"ico_image_of_no_bytes.ico", "image 1 of 1 lies outside the file"},
    {"ico_image_over_directory.ico", "image 1 of 1 lies outside the file"},
    {"ico_image_past_end.ico", "image 1 of 1 lies outside the file"},
    {"ico_no_images.ico", "lists no images"},
    {"ico_no_mask.ico", "lacks its transparency mask"},
    {"ico_png_bad_crc.ico", "CRC error"},
    {"jpg_absurd_size.jpg", "declares 65000 x 65000 pixels"},
    {"jpg_bogus_progression.jpg", "Inconsistent progression sequence"},
    {"jpg_cut_in_half.jpg", "Premature end of JPEG file"},
    {"jpg_empty.jpg", "Empty input file"},
    {"jpg_headers_only.jpg", "Premature end of JPEG file"},
    {"jpg_many_scans.jpg", "more than 500 scans"},
    {"jpg_not_a_jpeg.jpg", "Not a JPEG file"},
    {"jpg_unknown_component.jpg", "Invalid component ID 5 in SOS"},
    {"jpg_zero_height.jpg", "Empty JPEG image"},
    {"jpg_zero_sampling.jpg", "Bogus sampling factors"},
    {"png_absurd_size.png", "declares 100000 x 100000 pixels"},
    {"png_bad_data_crc.png", "IDAT: CRC error"},
    {"png_bad_header_crc.png", "IHDR: CRC error"},
    {"png_broken_deflate.png", "IDAT"},
    {"png_colour_type_5.png", "Invalid IHDR data: Invalid color type in IHDR"},
    {"png_cut_in_half.png", "the file ends too early"},
    {"png_empty.png", "does not start with the PNG signature"},
    {"png_huge_width.png", "Invalid IHDR data: Image width exceeds user limit in IHDR"},
    {"png_missing_palette.png", "PLTE"},
    {"png_no_image_data.png", "IEND: out of place"},
    {"png_rgb_4_bits.png", "Invalid IHDR data: Invalid color type/bit depth combination"},
    {"png_short_image_data.png", "image data"},
    {"png_signature_only.png", "the file ends too early"},
    {"png_zero_width.png", "Invalid IHDR data: Image width is zero in IHDR"},
};

// The folder is taken from the source tree through a path fixed at build time, so the tests do not
// depend on the directory they are started from.
const fs::path kFolder = fs::path(TONVIK_SOURCE_DIR) / "tests/codecs/malformed";

// Lists the folder itself rather than the keys of kExpected, so a newly added file gets a test
// without further work and fails until it has an expected message. directory_iterator promises no
// order, so the names are sorted to keep the order of the tests the same on every machine.
std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kFolder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Picks the decoder by extension, compared with its case. Whatever is not .bmp, .ico or .png goes
// to the JPEG decoder, so a file of a new format needs its own branch here. Exceptions pass
// through to the caller, which checks them.
void Decode(const std::string& name, const std::vector<std::uint8_t>& bytes, TBitmap& bmp) {
    const std::string ext = fs::path(name).extension().string();
    if (ext == ".bmp") {
        DecodeBmp(bytes.data(), bytes.size(), bmp);
    } else if (ext == ".ico") {
        DecodeIcon(bytes.data(), bytes.size(), 32, bmp);
    } else if (ext == ".png") {
        TPngImage png;
        png.Decode(bytes.data(), bytes.size(), bmp);
    } else {
        TJpegImage jpeg;
        jpeg.Decode(bytes.data(), bytes.size(), bmp);
    }
}

// Holds no state; the parameter is a bare file name, used both to open the file and to look up its
// message.
class Malformed : public ::testing::TestWithParam<std::string> {};

// Decodes one file into a small picture that already has content, then checks the message of the
// error and that the content is still there. An exception of a type not caught here ends the test
// as a failure.
TEST_P(Malformed, FailsWithOneClearMessage) {
    const std::string& name = GetParam();
    const auto expected = kExpected.find(name);
    // Must be an ASSERT: it leaves the test before the end iterator is dereferenced below. It also
    // catches a file that was added without an entry in kExpected.
    ASSERT_NE(expected, kExpected.end()) << "no expected message for " << name;
    const std::vector<std::uint8_t> bytes = ReadFileBytes((kFolder / name).string());
    TBitmap bmp;
    bmp.Allocate(3, 2, PixelFormat::pf24bit);
    // Marks the last pixel of the last row with a colour other than black, so a decoder that
    // clears or replaces the picture before it fails is noticed below.
    bmp.SetPixel(2, 1, RGBColor(1, 2, 3));
    try {
        Decode(name, bytes, bmp);
        // FAIL returns from the test, so the checks after the try block run just when one of the
        // two errors was caught.
        FAIL() << name << " was read";
    } catch (const EPictureTooLarge& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(expected->second), std::string::npos) << message;
    } catch (const EInvalidGraphic& e) {
        const std::string message = e.what();
        // rfind with position 0 can match at the very start and nowhere else, so this tests for a
        // prefix without searching the rest of the message.
        EXPECT_EQ(message.rfind("Cannot read the picture: ", 0), 0u) << message;
        EXPECT_NE(message.find(expected->second), std::string::npos) << message;
    }
    EXPECT_EQ(bmp.Width(), 3);
    EXPECT_EQ(bmp.GetPixelFormat(), PixelFormat::pf24bit);
    EXPECT_EQ(bmp.GetPixel(2, 1), RGBColor(1, 2, 3));
}

// GoogleTest takes letters, digits and underscores in a test name, so the dot is replaced:
// bmp_7_bits.bmp becomes bmp_7_bits_bmp. Names must stay distinct after this, so two files may not
// differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Files, Malformed, ::testing::ValuesIn(Files()), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
});

// The reverse of the lookup in the test above: without it, a file that went missing would just
// drop its test, since the tests are made from the folder. The parameterised suite is registered
// as Files/Malformed, so this plain test does not clash with it.
TEST(Malformed, EveryExpectedMessageHasItsFile) {
    for (const auto& [name, message] : kExpected) {
        EXPECT_TRUE(fs::exists(kFolder / name)) << name;
    }
}

} // namespace
