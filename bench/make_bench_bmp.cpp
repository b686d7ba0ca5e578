// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the benchmark picture as a 24-bit BMP, the way a camera picture arrives, for the
// whole-process comparisons in scripts/bench.sh. Usage: make_bench_bmp OUTPUT.bmp
#include <cstdio>
#include <exception>

#include "bench_picture.h"
#include "codecs/bmp_codec.h"
#include "files/atomic_file_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_bench_bmp OUTPUT.bmp\n");
        return 2;
    }
    try {
        tonvik::TBitmap picture;
        tonvik::bench::FillBenchPicture(picture, tonvik::bench::kBenchWidth,
                                        tonvik::bench::kBenchHeight, tonvik::PixelFormat::pf24bit);
        tonvik::SaveAtomically(argv[1],
                               [&](tonvik::ByteSink& file) { tonvik::EncodeBmp(picture, file); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_bench_bmp: %s\n", e.what());
        return 1;
    }
    return 0;
}
