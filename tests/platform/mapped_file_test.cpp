// A mapped file that another program truncates or extends while it is decoded: the
// process lives on, the lost pages read as zeros, and the reader says the file changed
// instead of handing over a picture made of them.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/bmp_codec.h"
#include "platform/errors.h"
#include "platform/mapped_file.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

using namespace tonvik;
namespace tt = tonvik::testing;

TEST(MappedFile, AFileThatChangesSizeWhileItIsDecodedIsReportedAsChanged) {
    const tt::TempDir dir;
    const std::string path = dir.File("picture.bmp");
    const auto page = static_cast<off_t>(::sysconf(_SC_PAGESIZE));
    struct Case {
        const char* what;
        off_t size; // what the file is cut or grown to between opening and decoding
    };
    const Case cases[] = {
        // The header reads as zeros: the decoder fails, the change is what is reported.
        {"cut to nothing", 0},
        // Header and first rows stay: the decoder ends on rows of zeros.
        {"cut to its first page", page},
        {"cut inside a page", page + 100},
        {"grown", 20 * page},
    };
    for (const Case& c : cases) {
        tt::WriteBmpFile(path, tt::RandomPicture(300, 40, 7)); // 36 KB, nine pages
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
