// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A JPEG or PNG whose file another program is still writing while it loads: the load is
// refused, and the progressive or interlace flag the next save uses stays that of the
// last file that did load.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "codecs/jpeg_image.h"
#include "codecs/png_image.h"
#include "core/errors.h"
#include "support/jpeg_png_fixtures.h"
#include "support/temp_dir.h"

namespace tonvik::testing {
namespace {

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Appends a byte to `path` over and over until it goes; bytes after the end of a JPEG or
// PNG are not read, so only the change of size tells the reader.
class Appender {
public:
    explicit Appender(const std::string& path) : thread_([this, path] { Run(path); }) {}
    ~Appender() {
        stop_ = true;
        thread_.join();
    }
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

private:
    void Run(const std::string& path) {
        std::ofstream file(path, std::ios::binary | std::ios::app);
        while (!stop_) {
            file.put('\0').flush();
        }
    }
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

PngLayout Png(bool interlaced) {
    PngLayout layout;
    layout.width = layout.height = 256;
    layout.interlaced = interlaced;
    layout.pixel = [](int x, int y, std::uint16_t* p) {
        p[0] = static_cast<std::uint16_t>(x & 255);
        p[1] = static_cast<std::uint16_t>(y & 255);
        p[2] = static_cast<std::uint16_t>((x + y) & 255);
    };
    return layout;
}

struct Case {
    const char* what;
    std::vector<std::uint8_t> flagged;   // a file that sets the flag
    std::vector<std::uint8_t> unflagged; // one that clears it
    std::function<void(const std::string&)> load;
    std::function<bool()> flag;
};

TEST(GrowingFile, ARefusedLoadKeepsTheFlagOfTheLastGoodOne) {
    const auto pixel = [](int x, int y, std::uint8_t* p) {
        p[0] = static_cast<std::uint8_t>(x * 7 + y);
        p[1] = static_cast<std::uint8_t>(y * 3);
        p[2] = static_cast<std::uint8_t>(x ^ y);
    };
    TJpegImage jpeg;
    TPngImage png;
    TBitmap bmp;
    const Case cases[] = {
        {"JPEG", MakeJpeg({256, 256, JpegColour::Rgb, true, 90, pixel}),
         MakeJpeg({256, 256, JpegColour::Rgb, false, 90, pixel}),
         [&](const std::string& path) { jpeg.LoadFromFile(path, bmp); },
         [&] { return jpeg.ProgressiveEncoding; }},
        {"PNG", MakePng(Png(true)), MakePng(Png(false)),
         [&](const std::string& path) { png.LoadFromFile(path, bmp); },
         [&] { return png.Interlaced; }},
    };
    const TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string plain = dir.File("plain");
        const std::string growing = dir.File("growing");
        WriteBytes(plain, c.unflagged);
        // Left alone, the file sets the flag: what a refused load must not do.
        WriteBytes(growing, c.flagged);
        c.load(growing);
        ASSERT_TRUE(c.flag());
        // The appender may not get to run while a load reads; try until one is refused.
        bool refused = false;
        for (int attempt = 0; attempt < 50 && !refused; ++attempt) {
            c.load(plain);
            ASSERT_FALSE(c.flag());
            WriteBytes(growing, c.flagged);
            const Appender appender(growing);
            try {
                c.load(growing);
                EXPECT_TRUE(c.flag());
            } catch (const EFileError& e) {
                EXPECT_NE(std::string(e.what()).find("changed while it was read"),
                          std::string::npos)
                    << e.what();
                EXPECT_FALSE(c.flag());
                refused = true;
            }
        }
        EXPECT_TRUE(refused) << "no load saw the file grow";
    }
}

} // namespace
} // namespace tonvik::testing
