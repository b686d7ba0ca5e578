// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench_files.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "bench_fill.h"
#include "codecs/bmp_codec.h"
#include "codecs/jpeg_image.h"
#include "files/atomic_file_writer.h"

namespace tonvik::bench {

namespace {

// Writes one bench picture to two temporary files, BMP and JPEG, and deletes them again when the
// object is destroyed. BenchFilePath holds the single instance and hands out its paths.
struct Files {
    Files() {
        TBitmap picture;
        FillBenchPicture(picture, kBenchWidth, kBenchHeight, PixelFormat::pf24bit);
        // The process id in the name keeps two runs at the same time from overwriting or deleting
        // each other's files.
        const std::string stem =
            (std::filesystem::temp_directory_path() / ("tonvik-bench-" + std::to_string(getpid())))
                .string();
        bmp = stem + ".bmp";
        jpeg = stem + ".jpg";
        SaveAtomically(bmp, [&](ByteSink& out) { EncodeBmp(picture, out); });
        TJpegImage().SaveToFile(picture, jpeg);
    }
    ~Files() {
        std::filesystem::remove(bmp);
        std::filesystem::remove(jpeg);
    }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    std::string bmp;
    std::string jpeg;
};

} // namespace

const std::string& BenchFilePath(BenchFile file) {
    // Built on the first call, so a run that asks for no path writes nothing.
    static const Files files;
    return file == BenchFile::Bmp24 ? files.bmp : files.jpeg;
}

} // namespace tonvik::bench
