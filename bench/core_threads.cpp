// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The compute-bound work on 1 and 2 threads side by side (the result is the same to the
// bit either way): scaling the 6000 x 4000 picture to the 800 x 700 view beside OpenCV's
// area resize, sharpening, saturation, a quarter turn, making a 24-bit picture 32 bits per
// pixel and the PNG writer's deflate. JPEG encoding runs on one thread and is not here.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "bench_picture.h"
#include "bench_threads.h"
#include "codecs/png_image.h"
#include "effects/area_scale.h"
#include "effects/filters.h"
#include "effects/geometry.h"
#include "effects/tonal.h"

namespace {

using namespace tonvik;
using namespace tonvik::bench;

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 700;

void BM_ViewScale(benchmark::State& state) {
    const Threads threads(state, static_cast<int>(state.range(0)));
    const TBitmap& picture = SharedPicture(); // made before the clock starts
    std::vector<std::uint8_t> out(std::size_t{4} * kViewWidth * kViewHeight);
    for (auto _ : state) {
        effects::AreaScale(picture, out.data(), 4 * kViewWidth, kViewWidth, kViewHeight);
        benchmark::ClobberMemory();
    }
}

// The largest picture the limits allow by default, 128 megapixels (16000 x 8000), to the
// view: the view must never be the slow part.
void BM_ViewScaleLargest(benchmark::State& state) {
    const Threads threads(state, static_cast<int>(state.range(0)));
    static TBitmap largest = [] {
        TBitmap b;
        FillBenchPicture(b, 16000, 8000);
        return b;
    }();
    std::vector<std::uint8_t> out(std::size_t{4} * kViewWidth * kViewHeight);
    for (auto _ : state) {
        effects::AreaScale(largest, out.data(), 4 * kViewWidth, kViewWidth, kViewHeight);
        benchmark::ClobberMemory();
    }
}

void BM_ViewScale_OpenCvArea(benchmark::State& state) {
    cv::setNumThreads(static_cast<int>(state.range(0)));
    state.SetLabel(std::to_string(state.range(0)) + " thread(s)");
    const cv::Mat src = AsMat(SharedPicture());
    cv::Mat dst(kViewHeight, kViewWidth, CV_8UC4);
    for (auto _ : state) {
        cv::resize(src, dst, dst.size(), 0, 0, cv::INTER_AREA);
        benchmark::ClobberMemory();
    }
}

// The work bitmap is a copy of the shared picture; the operations that change it in
// place (saturation) make each iteration start from their own last result.
template <typename Operation> void RunOnCopy(benchmark::State& state, Operation op) {
    const Threads threads(state, static_cast<int>(state.range(0)));
    static TBitmap work;
    static TBitmap scratch;
    work.Assign(SharedPicture());
    op(work, scratch);
    for (auto _ : state) {
        op(work, scratch);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PictureBytes(work));
}

void BM_SharpenThreads(benchmark::State& state) {
    RunOnCopy(state, [](TBitmap& w, TBitmap& s) { effects::SharpenImage(w, s); });
}
void BM_SaturationThreads(benchmark::State& state) {
    RunOnCopy(state, [](TBitmap& w, TBitmap&) { effects::AdjustSaturation(w, 30); });
}
void BM_TurnRightThreads(benchmark::State& state) {
    RunOnCopy(state, [](TBitmap& w, TBitmap& s) { effects::TurnImage(w, s, true); });
}

// A 24-bit picture made 32 bits per pixel, as every operation first does, into memory
// the bitmap already has.
void BM_To32BitsThreads(benchmark::State& state) {
    static TBitmap picture = [] {
        TBitmap b;
        b.AssignConverted(SharedPicture(), PixelFormat::pf24bit);
        return b;
    }();
    RunOnCopy(state,
              [](TBitmap& w, TBitmap&) { w.AssignConverted(picture, PixelFormat::pf32bit); });
}

// The file is the same to the byte on any number of threads.
void BM_PngEncodeThreads(benchmark::State& state) {
    const Threads threads(state, static_cast<int>(state.range(0)));
    const TBitmap& picture = SharedPicture();
    std::size_t size = 0;
    for (auto _ : state) {
        size = TPngImage().Encode(picture).size();
    }
    state.SetBytesProcessed(state.iterations() * PictureBytes(picture));
    state.counters["file_bytes"] = static_cast<double>(size);
}

BENCHMARK(BM_ViewScale)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewScaleLargest)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewScale_OpenCvArea)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SharpenThreads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaturationThreads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurnRightThreads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_To32BitsThreads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngEncodeThreads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
