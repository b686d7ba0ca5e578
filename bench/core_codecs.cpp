// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture codecs on a 2000 x 1500 photo-like picture (24 bits per pixel), beside
// OpenCV's imencode / imdecode, single-threaded: the same pixels encoded with the same
// quality (JPEG 90) and deflate level (PNG 7; OpenCV picks its own row filters), and the
// same file decoded. Bytes processed count the picture's pixel bytes.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_opencv.h"
#include "bench_picture.h"
#include "bench_threads.h"
#include "codecs/bmp_codec.h"
#include "codecs/jpeg_image.h"
#include "codecs/png_image.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-enum-enum-conversion"
#include <opencv2/imgcodecs.hpp>
#pragma GCC diagnostic pop

namespace {

using namespace tonvik;
using namespace tonvik::bench;

// Times encoding and decoding in memory, once per format for our codecs and once for OpenCV's.
// Picture is the common source: Encode reads it directly, PictureMat lends the same memory to
// OpenCV. Encode also makes the input of both decode benchmarks, so a change to one of our writers
// changes what the readers are measured on.
constexpr int kWidth = 2000;
constexpr int kHeight = 1500;

// Filled at 32 bits per pixel, the default of FillBenchPicture, then converted, since PictureMat
// and PixelBytes both count on 3 bytes per pixel.
const TBitmap& Picture() {
    static TBitmap bmp = [] {
        TBitmap b;
        FillBenchPicture(b, kWidth, kHeight);
        b.SetPixelFormat(PixelFormat::pf24bit);
        return b;
    }();
    return bmp;
}

// A view, not a copy. The const_cast is there because cv::Mat takes a non-const pointer; callers
// must only read through it, as every benchmark shares this picture. CV_8UC3 has to match the
// 24-bit format.
cv::Mat PictureMat() {
    TBitmap& bmp = const_cast<TBitmap&>(Picture());
    return cv::Mat(bmp.Height(), bmp.Width(), CV_8UC3, bmp.ScanLine(0), bmp.Stride());
}

// 2000 * 1500 * 3 = 9,000,000 bytes, without any row padding. The encoded size does not enter, so
// rates can be compared across formats.
std::int64_t PixelBytes() {
    return std::int64_t{kWidth} * kHeight * 3;
}

enum class Format { Jpeg, Png, Bmp };

std::vector<std::uint8_t> Encode(Format f) {
    switch (f) {
    case Format::Jpeg:
        return TJpegImage().Encode(Picture());
    case Format::Png:
        return TPngImage().Encode(Picture());
    default:
        return EncodeBmp(Picture());
    }
}

const char* Extension(Format f) {
    return f == Format::Jpeg ? ".jpg" : f == Format::Png ? ".png" : ".bmp";
}

// An empty list, as for BMP, leaves OpenCV at its defaults.
std::vector<int> OpenCvParams(Format f) {
    if (f == Format::Jpeg) {
        return {cv::IMWRITE_JPEG_QUALITY, 90};
    }
    if (f == Format::Png) {
        return {cv::IMWRITE_PNG_COMPRESSION, 7};
    }
    return {};
}

// Each iteration includes allocating and freeing the returned vector.
void BM_Encode(benchmark::State& state, Format f) {
    const Threads one(state, 1); // the PNG writer would deflate on every core
    for (auto _ : state) {
        benchmark::DoNotOptimize(Encode(f));
    }
    state.SetBytesProcessed(state.iterations() * PixelBytes());
    // Encodes once more after the loop, where the clock has stopped, just to learn the size.
    state.counters["file_bytes"] = static_cast<double>(Encode(f).size());
}

// The file, the decoder objects and the output bitmap are made before the loop, so only the decode
// calls are timed.
void BM_Decode(benchmark::State& state, Format f) {
    const std::vector<std::uint8_t> file = Encode(f);
    TJpegImage jpeg;
    TPngImage png;
    TBitmap out;
    for (auto _ : state) {
        if (f == Format::Jpeg) {
            jpeg.Decode(file.data(), file.size(), out);
        } else if (f == Format::Png) {
            png.Decode(file.data(), file.size(), out);
        } else {
            DecodeBmp(file.data(), file.size(), out);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PixelBytes());
}

// Here the output vector is kept between iterations, and its size after the last one gives the
// file size.
void BM_OpenCvEncode(benchmark::State& state, Format f) {
    cv::setNumThreads(1);
    const cv::Mat mat = PictureMat();
    std::vector<std::uint8_t> file;
    for (auto _ : state) {
        cv::imencode(Extension(f), mat, file, OpenCvParams(f));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PixelBytes());
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

// Decodes the file our writer made, so both readers get the same bytes.
void BM_OpenCvDecode(benchmark::State& state, Format f) {
    cv::setNumThreads(1);
    const std::vector<std::uint8_t> file = Encode(f);
    for (auto _ : state) {
        // IMREAD_UNCHANGED keeps the channels as the file has them. The Mat is a temporary, so its
        // allocation and release are timed too.
        benchmark::DoNotOptimize(cv::imdecode(file, cv::IMREAD_UNCHANGED));
    }
    state.SetBytesProcessed(state.iterations() * PixelBytes());
}

// The second argument becomes part of the name, as in BM_Encode/Jpeg. Ours and OpenCV's stand in
// pairs so that their results print next to each other.
BENCHMARK_CAPTURE(BM_Encode, Jpeg, Format::Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenCvEncode, Jpeg, Format::Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, Jpeg, Format::Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenCvDecode, Jpeg, Format::Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, Png, Format::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenCvEncode, Png, Format::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, Png, Format::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenCvDecode, Png, Format::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, Bmp, Format::Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenCvEncode, Bmp, Format::Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, Bmp, Format::Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenCvDecode, Bmp, Format::Bmp)->Unit(benchmark::kMillisecond);

} // namespace
