// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Cameras' maker notes through the real tool, read before and after by exiftool, which
// decodes them as photo software does: every tag must read the same after a save.
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/exif_fixtures.h"
#include "support/jpeg_png_fixtures.h"
#include "support/temp_dir.h"

namespace tt = tonvik::testing;

namespace {

using Tags = std::map<std::string, std::string>;

// Runs a command and gives what it printed; a failed command fails the test.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buffer[4096];
    // Reads to the end of the pipe before closing it. A pclose with output still unread could end
    // the command by SIGPIPE and make a good run look failed.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    // pclose waits for the command and gives its wait status, so the exit code has to be taken out
    // with WEXITSTATUS. What was printed goes into the failure message, which is why callers add
    // 2>&1.
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << out;
    return out;
}

// exiftool's tags of one group (family 0), numbers as stored, one "-Group:Tag=value" line
// each.
Tags ExiftoolTags(const std::string& path, const std::string& group) {
    Tags tags;
    std::istringstream lines(
        Output("exiftool -args -a -u -n -G1 -" + group + ":all '" + path + "' 2>&1"));
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first equals sign, so a value may hold more of them: "-IFD0:Orientation=1"
        // gives the key "-IFD0:Orientation" and the value "1". Lines without one, such as messages
        // merged in from standard error, are dropped, and of a repeated key the last value stays.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            tags[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return tags;
}

// A maker note fixture and the fewest tags exiftool has to find in it before any save.
struct Camera {
    const char* name;
    tt::CameraExif (*make)(int, int, int);
    std::size_t minimumTags; // what exiftool decodes of the fixture's maker note
};

// One run of the tool: the ending of `output` picks the format written, and `operations` are
// appended to the command line in order.
struct Save {
    const char* output;
    std::vector<std::string> operations;
};

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// Compares the maker note tags of the input with those of three saves per camera. The comparison
// goes one way: a tag of the input must still be there with its value, while a tag found only
// after the save is not looked at.
TEST(BatchMakerNote, EveryMakerNoteTagReadsTheSameAfterASave) {
    const Camera cameras[] = {{"canon", tt::CanonStyleExif, 20}, {"nikon", tt::NikonStyleExif, 6}};
    const Save saves[] = {
        {"same.jpg", {}}, {"turned.jpg", {"turn-right"}}, {"turned.png", {"turn-right"}}};
    // Tags that describe the picture's size or orientation may change.
    const std::regex describesPicture("Orientation|Rotation|ImageWidth|ImageHeight|ImageSize");
    tt::TempDir dir;
    tt::JpegLayout layout;
    layout.width = 40;
    layout.height = 24;
    // Three equal samples make a grey ramp; its largest value, 39 * 5 + 23 = 218, still fits a
    // byte.
    layout.pixel = [](int x, int y, std::uint8_t* s) { s[0] = s[1] = s[2] = x * 5 + y; };
    for (const Camera& camera : cameras) {
        const tt::CameraExif exif = camera.make(6, 40, 24);
        const std::string input = dir.File(std::string(camera.name) + ".jpg");
        WriteFile(input, tt::WithExifSegment(tt::MakeJpeg(layout), exif.block));
        const Tags before = ExiftoolTags(input, "MakerNotes");
        // Without this floor, a note that exiftool cannot decode would give an empty map, and the
        // loop over it below would pass without comparing anything.
        ASSERT_GE(before.size(), camera.minimumTags) << camera.name;
        for (const Save& save : saves) {
            const std::string output = dir.File(std::string(camera.name) + "_" + save.output);
            std::string command =
                std::string(TONVIK_BATCH_PATH) + " '" + input + "' '" + output + "'";
            for (const std::string& operation : save.operations) {
                command += " " + operation;
            }
            Output(command + " 2>&1");
            const Tags after = ExiftoolTags(output, "MakerNotes");
            for (const auto& [tag, value] : before) {
                // The search matches anywhere in the key, so a longer tag name that contains one
                // of these words is skipped as well.
                if (std::regex_search(tag, describesPicture)) {
                    continue;
                }
                const auto it = after.find(tag);
                EXPECT_TRUE(it != after.end() && it->second == value)
                    << camera.name << " " << save.output << " " << tag << ": " << value << " -> "
                    << (it != after.end() ? it->second : "(gone)");
            }
            // Not const, because operator[] is used on it: a missing tag reads as an empty string
            // and fails the comparison.
            Tags exifAfter = ExiftoolTags(output, "EXIF");
            EXPECT_EQ(exifAfter["-IFD0:Orientation"], "1") << camera.name << " " << save.output;
            // The input is 40 x 24 with orientation 6, a quarter turn. A plain save already stands
            // the picture upright, 24 wide, with orientation 1; turn-right then makes it 40 wide
            // again.
            EXPECT_EQ(exifAfter["-ExifIFD:ExifImageWidth"], save.operations.empty() ? "24" : "40")
                << camera.name << " " << save.output;
            EXPECT_EQ(exifAfter.count("-IFD1:ThumbnailImage"), 0U)
                << camera.name << " " << save.output;
        }
    }
}
