// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A mapped file that another program truncates or extends while it is decoded: the
// process lives on, the lost pages read as zeros, and the reader says the file changed
// instead of handing over a picture made of them.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#include <random>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "codecs/bmp_codec.h"
#include "codecs/jpeg_codec.h"
#include "core/errors.h"
#include "files/mapped_file.h"
#include "support/bmp_ico_fixtures.h"
#include "support/files.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

using namespace tonvik;
namespace tt = tonvik::testing;

// Windows refuses to cut a mapped file short and has no SIGBUS; its own tests say so.
#ifndef _WIN32
TEST(MappedFile, AFileThatChangesSizeWhileItIsDecodedIsReportedAsChanged) {
    const tt::TempDir dir;
    const std::string path = dir.File("picture.bmp");
    const auto page = static_cast<off_t>(::sysconf(_SC_PAGESIZE));
    struct Case {
        const char* what;
        off_t size; // what the file is cut or grown to between opening and decoding
        int rows = 40;
    };
    const Case cases[] = {
        // The header reads as zeros: the decoder fails, the change is what is reported.
        {"cut to nothing", 0},
        // Header and first rows stay: the decoder ends on rows of zeros.
        {"cut to its first page", page},
        {"cut inside a page", page + 100},
        {"grown", 20 * page},
        // 1.2 MB of rows, read in blocks: the first block whole, the next one short.
        {"cut inside its second block of rows", (off_t{1} << 20) + 5000, 1000},
    };
    for (const Case& c : cases) {
        tt::WriteBmpFile(path, tt::RandomPicture(300, c.rows, 7)); // 36 KB, nine pages at 40 rows
        TBitmap bmp;
        try {
            DecodeMappedFile(path, [&](const std::uint8_t* data, std::size_t size) {
                ASSERT_EQ(::truncate(path.c_str(), c.size), 0);
                DecodeBmp(data, size, bmp);
            });
            ADD_FAILURE() << c.what << ": was read";
        } catch (const EFileError& e) {
            EXPECT_EQ(std::string(e.what()), "The file \"" + path + "\" changed while it was read")
                << c.what;
        }
    }
    // Left alone, the same file reads.
    tt::WriteBmpFile(path, tt::RandomPicture(300, 40, 7));
    TBitmap bmp;
    DecodeMappedFile(
        path, [&](const std::uint8_t* data, std::size_t size) { DecodeBmp(data, size, bmp); });
    EXPECT_TRUE(tt::SamePixels(bmp, tt::ReadBmpFile(path)));
}

// Another program rewrites the file in place while it is read: cuts it short, then writes
// it again at its old size. What was read meanwhile came as zeros: pages of the mapping the
// JPEG reader reads itself, rows the BMP reader reads from the file. The size at the end
// tells nothing, and the read must still be refused rather than give a picture with a band
// of zeros.
TEST(MappedFile, BytesLostWhileTheFileWasShortAreReportedWhenItsSizeIsBack) {
    const tt::TempDir dir;
    const std::string path = dir.File("picture");
    const TBitmap noise = tt::RandomPicture(300, 200, 5);
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(noise, false);
    const std::vector<std::uint8_t> bmp = EncodeBmp(noise);
    const auto page = static_cast<off_t>(::sysconf(_SC_PAGESIZE));
    ASSERT_GT(jpeg.size(), 8u * static_cast<std::size_t>(page));
    using Decoder = void (*)(const std::uint8_t*, std::size_t, TBitmap&);
    struct Case {
        const char* what;
        const std::vector<std::uint8_t>& file;
        Decoder decode;
        off_t cut;
    };
    const Decoder readJpeg = [](const std::uint8_t* d, std::size_t n, TBitmap& out) {
        DecodeJpeg(d, n, out);
    };
    const Decoder readBmp = [](const std::uint8_t* d, std::size_t n, TBitmap& out) {
        DecodeBmp(d, n, out);
    };
    const Case cases[] = {
        {"JPEG cut to nothing", jpeg, readJpeg, 0}, // the reader fails on a header of zeros
        {"JPEG cut after its first page", jpeg, readJpeg, page}, // it ends on zeros
        {"BMP cut after its first page", bmp, readBmp, page},
    };
    for (const Case& c : cases) {
        const std::string bytes(c.file.begin(), c.file.end());
        tt::WriteText(path, bytes);
        TBitmap picture;
        try {
            DecodeMappedFile(path, [&](const std::uint8_t* data, std::size_t size) {
                ASSERT_EQ(::truncate(path.c_str(), c.cut), 0);
                std::exception_ptr failure;
                try {
                    c.decode(data, size, picture);
                } catch (...) {
                    failure = std::current_exception();
                }
                tt::WriteText(path, bytes); // the same file, the same size
                if (failure) {
                    std::rethrow_exception(failure);
                }
            });
            ADD_FAILURE() << c.what << ": was read";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), "The file \"" + path + "\" changed while it was read")
                << c.what;
        }
    }
}

// A bus error anywhere but in a file being read still ends the process as before.
TEST(MappedFileDeathTest, ABusErrorElsewhereStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const tt::TempDir dir;
    const std::string path = dir.File("other.bin");
    tt::WriteBmpFile(dir.File("guarded.bmp"), tt::RandomPicture(8, 8, 1));
    const MappedFile guarded(dir.File("guarded.bmp")); // the handler is in place
    EXPECT_DEATH(
        {
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
            (void)!::ftruncate(fd, 3 * ::sysconf(_SC_PAGESIZE));
            auto* bytes = static_cast<volatile std::uint8_t*>(
                ::mmap(nullptr, 3 * ::sysconf(_SC_PAGESIZE), PROT_READ, MAP_SHARED, fd, 0));
            (void)!::ftruncate(fd, 0);
            std::printf("%d\n", bytes[2 * ::sysconf(_SC_PAGESIZE)]);
        },
        "");
    EXPECT_DEATH(::raise(SIGBUS), "");
}
#endif

namespace {

struct BlockCase {
    const char* what;
    int width, height, bits; // a negative height is stored top-down
    bool fields444 = false;  // 16 bits as 4-4-4 bit fields: expanded, not copied
    int trim = 0;            // bytes of padding left off the last row
};

// Each pixel of `bmp` against the stored pixel array: copied bytes as stored (the fourth
// byte 0 when widened), 4-4-4 fields scaled by 17.
void ExpectStoredPixels(const BlockCase& c, const std::vector<std::uint8_t>& pixels,
                        const TBitmap& bmp) {
    const int height = std::abs(c.height);
    const std::size_t stored = (static_cast<std::size_t>(c.width) * c.bits + 31) / 32 * 4;
    const int in = c.bits / 8;
    const int out = BitsPerPixel(bmp.GetPixelFormat()) / 8;
    ASSERT_EQ(bmp.Width(), c.width);
    ASSERT_EQ(bmp.Height(), height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* s = pixels.data() + stored * (c.height < 0 ? y : height - 1 - y);
        const std::uint8_t* d = bmp.ScanLine(y);
        for (int x = 0; x < c.width; ++x, s += in, d += out) {
            std::uint8_t expected[4] = {s[0], s[1], in > 2 ? s[2] : std::uint8_t{0},
                                        in > 3 ? s[3] : std::uint8_t{0}};
            if (c.fields444) {
                const unsigned v = s[0] | (s[1] << 8);
                for (int i = 0; i < 3; ++i) {
                    expected[i] = static_cast<std::uint8_t>(((v >> (4 * i)) & 15) * 17);
                }
            }
            if (std::memcmp(d, expected, static_cast<std::size_t>(out)) != 0) {
                ADD_FAILURE() << c.what << ": pixel " << x << "," << y;
                return;
            }
        }
    }
}

} // namespace

// The pixels of a file are read from it a block of rows at a time; whatever the layout and
// however the rows fall on the blocks, every pixel is the one stored, as from the same bytes
// in memory.
TEST(MappedFile, APictureReadInBlocksFromItsFileHoldsEveryStoredPixel) {
    const tt::TempDir dir;
    const std::string path = dir.File("picture.bmp");
    const BlockCase cases[] = {
        // 701 pixels: rows of 2104 bytes, 498 to a block of 1 MB, the last block short.
        {"24 bits, bottom-up", 701, 1100, 24},
        {"24 bits, top-down", 701, -1100, 24},
        {"24 bits, the last row without its padding", 701, 1100, 24, false, 1},
        {"32 bits", 333, 1000, 32},
        {"16 bits, 5-6-5", 999, 700, 16},
        {"8 bits with a palette", 1201, 1000, 8},
        {"16 bits, 4-4-4 bit fields", 999, 700, 16, true},
        {"one row", 5000, 1, 24},
    };
    std::mt19937 random(11);
    for (const BlockCase& c : cases) {
        tt::DibLayout layout;
        layout.width = c.width;
        layout.height = c.height;
        layout.bits = c.bits;
        if (c.bits == 16) {
            layout.compression = 3;
            layout.masks = c.fields444 ? std::vector<std::uint32_t>{0x0F00, 0x00F0, 0x000F}
                                       : std::vector<std::uint32_t>{0xF800, 0x07E0, 0x001F};
        }
        if (c.bits == 8) {
            layout.palette.resize(4 * 256);
            for (std::size_t i = 0; i < layout.palette.size(); ++i) {
                layout.palette[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 0 : i / 4);
            }
        }
        const std::size_t stored = (static_cast<std::size_t>(c.width) * c.bits + 31) / 32 * 4;
        layout.pixels.resize(stored * static_cast<std::size_t>(std::abs(c.height)) - c.trim);
        for (std::uint8_t& b : layout.pixels) {
            b = static_cast<std::uint8_t>(random());
        }
        const std::vector<std::uint8_t> bytes = tt::MakeBmp(layout);
        tt::WriteText(path, std::string(bytes.begin(), bytes.end()));
        for (const bool widen : {false, true}) {
            TBitmap fromBytes, fromFile;
            DecodeBmp(bytes.data(), bytes.size(), fromBytes, widen);
            DecodeMappedFile(path, [&](const std::uint8_t* data, std::size_t size) {
                DecodeBmp(data, size, fromFile, widen);
            });
            ExpectStoredPixels(c, layout.pixels, fromFile);
            EXPECT_EQ(tt::Snap(fromFile), tt::Snap(fromBytes))
                << c.what << (widen ? ", widened" : "");
        }
    }
}
