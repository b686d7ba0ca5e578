// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Quarter turns, mirrors and nearest-pixel resizing of the 6000 x 4000 picture beside a
// memcpy of the same bytes and OpenCV's single-threaded flip, rotate and resize.
#include <benchmark/benchmark.h>

#include <cstring>
#include <utility>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "bench_picture.h"
#include "effects/geometry.h"

namespace {

using namespace tonvik;
using namespace tonvik::bench;

// A pair of our own: resizing changes the sizes, and the shared picture stays intact.
struct Bitmaps {
    // Between iterations work holds the original and scratch the last result.
    TBitmap work, scratch;
};

// Shared by our benchmarks and the memcpy one, so each must leave work holding the original
// picture at its original size.
Bitmaps& Pair() {
    static Bitmaps pair = [] {
        Bitmaps p;
        p.work.Assign(SharedPicture());
        return p;
    }();
    return pair;
}

// Each call makes the result the working picture; swapping back restores the original
// for the next iteration (both bitmaps keep their memory). The first call, untimed,
// gives the scratch bitmap the size it needs.
template <typename Operation> void RunOurs(benchmark::State& state, Operation op) {
    Bitmaps& p = Pair();
    op(p.work, p.scratch);
    std::swap(p.work, p.scratch);
    for (auto _ : state) {
        op(p.work, p.scratch);
        std::swap(p.work, p.scratch);
        benchmark::ClobberMemory();
    }
    // After the swap scratch holds the result, so the rate counts bytes written: 24 MB for the
    // half size, 96 MB for flips and turns, 384 MB for the double size.
    state.SetBytesProcessed(state.iterations() * PictureBytes(p.scratch));
}

// size must be what op produces. OpenCV then keeps the buffer allocated here; with another size it
// would replace it during the untimed call.
template <typename Operation> void RunOpenCv(benchmark::State& state, cv::Size size, Operation op) {
    cv::setNumThreads(1);
    const cv::Mat src = AsMat(SharedPicture());
    cv::Mat dst(size, CV_8UC4);
    op(src, dst);
    for (auto _ : state) {
        op(src, dst);
        benchmark::ClobberMemory();
    }
    // Counts the result's bytes, as RunOurs does, so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(dst.total() * 4));
}

// cv::Size takes the width first, so the turned picture is 4000 wide and 6000 high. The half size
// is 3000 x 2000 and the double size 12000 x 8000.
const cv::Size kSame(kBenchWidth, kBenchHeight);
const cv::Size kTurned(kBenchHeight, kBenchWidth);
const cv::Size kHalf(kBenchWidth / 2, kBenchHeight / 2);
const cv::Size kDouble(kBenchWidth * 2, kBenchHeight * 2);

void BM_Geometry_Memcpy(benchmark::State& state) {
    const TBitmap& src = SharedPicture();
    Bitmaps& p = Pair();
    // Another benchmark may have left scratch at a different size, for instance 3000 x 2000 after
    // halving, and the copy needs room for the whole picture.
    p.scratch.Allocate(src.Width(), src.Height(), PixelFormat::pf32bit);
    // An untimed copy first, so that the loop does not pay for the first touch of new memory. One
    // memcpy covers the picture because the rows lie one after another from ScanLine(0), stride by
    // stride.
    std::memcpy(p.scratch.ScanLine(0), src.ScanLine(0), PictureBytes(src));
    for (auto _ : state) {
        std::memcpy(p.scratch.ScanLine(0), src.ScanLine(0), PictureBytes(src));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PictureBytes(src));
}

void BM_Geometry_FlipTopBottom(benchmark::State& state) {
    RunOurs(state, [](TBitmap& w, TBitmap& s) { effects::FlipImage(w, s, true); });
}
// Flip code 0 mirrors top to bottom and 1 left to right, matching true and false in our FlipImage
// calls.
void BM_Geometry_CvFlipTopBottom(benchmark::State& state) {
    RunOpenCv(state, kSame, [](const cv::Mat& s, cv::Mat& d) { cv::flip(s, d, 0); });
}
void BM_Geometry_FlipLeftRight(benchmark::State& state) {
    RunOurs(state, [](TBitmap& w, TBitmap& s) { effects::FlipImage(w, s, false); });
}
void BM_Geometry_CvFlipLeftRight(benchmark::State& state) {
    RunOpenCv(state, kSame, [](const cv::Mat& s, cv::Mat& d) { cv::flip(s, d, 1); });
}

void BM_Geometry_TurnRight(benchmark::State& state) {
    RunOurs(state, [](TBitmap& w, TBitmap& s) { effects::TurnImage(w, s, true); });
}
// A quarter turn swaps width and height, hence kTurned for the destination; kSame would not fit
// the result.
void BM_Geometry_CvRotateClockwise(benchmark::State& state) {
    RunOpenCv(state, kTurned,
              [](const cv::Mat& s, cv::Mat& d) { cv::rotate(s, d, cv::ROTATE_90_CLOCKWISE); });
}
void BM_Geometry_TurnLeft(benchmark::State& state) {
    RunOurs(state, [](TBitmap& w, TBitmap& s) { effects::TurnImage(w, s, false); });
}
void BM_Geometry_CvRotateCounterClockwise(benchmark::State& state) {
    RunOpenCv(state, kTurned, [](const cv::Mat& s, cv::Mat& d) {
        cv::rotate(s, d, cv::ROTATE_90_COUNTERCLOCKWISE);
    });
}

// The lambda needs no capture because kHalf is a namespace-scope constant.
void BM_Geometry_ResizeHalf(benchmark::State& state) {
    RunOurs(state,
            [](TBitmap& w, TBitmap& s) { effects::ResizeImage(w, s, kHalf.width, kHalf.height); });
}
void BM_Geometry_CvResizeHalf(benchmark::State& state) {
    RunOpenCv(state, kHalf, [](const cv::Mat& s, cv::Mat& d) {
        // With the target size given, the zero scale factors are worked out from the two sizes.
        // INTER_NEAREST picks single pixels without blending, the same kind of resize as ours.
        cv::resize(s, d, kHalf, 0, 0, cv::INTER_NEAREST);
    });
}
// The heaviest case: the result has four times the pixels of the source, so writing memory weighs
// more than reading it.
void BM_Geometry_ResizeDouble(benchmark::State& state) {
    RunOurs(state, [](TBitmap& w, TBitmap& s) {
        effects::ResizeImage(w, s, kDouble.width, kDouble.height);
    });
}
void BM_Geometry_CvResizeDouble(benchmark::State& state) {
    RunOpenCv(state, kDouble, [](const cv::Mat& s, cv::Mat& d) {
        cv::resize(s, d, kDouble, 0, 0, cv::INTER_NEAREST);
    });
}

} // namespace

// The plain copy comes first as the yardstick. A turn or flip moves the same 96 MB, so its time
// can be read directly against this one; the resizes write other amounts, so compare their rates
// instead.
BENCHMARK(BM_Geometry_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geometry_FlipTopBottom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geometry_CvFlipTopBottom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geometry_FlipLeftRight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geometry_CvFlipLeftRight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geometry_TurnRight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geometry_CvRotateClockwise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geometry_TurnLeft)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geometry_CvRotateCounterClockwise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geometry_ResizeHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geometry_CvResizeHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geometry_ResizeDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Geometry_CvResizeDouble)->Unit(benchmark::kMillisecond);
