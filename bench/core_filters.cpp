// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sharpen, relief and blur on the 6000 x 4000 picture beside OpenCV's single-threaded
// cv::filter2D and cv::blur with the same kernels and repeated borders (BM_Memcpy in
// core_tonal.cpp copies the same 96 MB).
#include <benchmark/benchmark.h>

#include <utility>

#include "bench_levels.h"
#include "bench_opencv.h"
#include "bench_picture.h"
#include "effects/filters.h"

namespace {

using namespace tonvik;
using namespace tonvik::bench;

// Times 3 x 3 filters, ours through RunOurs at each instruction-set level and OpenCV's through
// RunOpenCv. Ours work on a private pair of bitmaps that are swapped after each call, while OpenCV
// reads the shared picture and writes the shared scratch. Both runners make one untimed call first
// and count the picture's full size as the bytes processed.
struct Bitmaps {
    TBitmap work, scratch;
};

Bitmaps& Pair() {
    static Bitmaps pair = [] {
        Bitmaps p;
        p.work.Assign(SharedPicture());
        return p;
    }();
    return pair;
}

// The filter makes its result the working picture; swapping back gives every iteration
// the original picture. The untimed first call sizes the scratch bitmap.
template <typename Filter> void RunOurs(benchmark::State& state, Filter filter) {
    // The state is already marked as skipped here, so the loop must not be entered.
    if (!UseLevel(state)) {
        return;
    }
    Bitmaps& p = Pair();
    filter(p.work, p.scratch);
    std::swap(p.work, p.scratch);
    for (auto _ : state) {
        filter(p.work, p.scratch);
        std::swap(p.work, p.scratch);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PictureBytes(p.work));
}

template <typename Filter> void RunOpenCv(benchmark::State& state, Filter filter) {
    cv::setNumThreads(1);
    const cv::Mat src = AsMat(SharedPicture());
    // The view has the size and type the filters produce, so OpenCV writes into this memory
    // instead of allocating its own.
    cv::Mat dst = AsMat(SharedScratch());
    filter(src, dst);
    for (auto _ : state) {
        filter(src, dst);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(src.total() * 4));
}

// Depth -1 keeps 8 bits per channel, and anchor (-1, -1) means the kernel's centre. filter2D does
// not mirror the kernel, which matters for the lopsided relief weights.
void Filter2D(const cv::Mat& src, cv::Mat& dst, const cv::Mat& kernel) {
    cv::filter2D(src, dst, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
}

void BM_Filter_Sharpen(benchmark::State& state) {
    RunOurs(state, effects::SharpenImage);
}
void BM_Filter_CvFilter2DSharpen(benchmark::State& state) {
    // The weights add up to 1, so flat areas keep their value: 100 gives 180 - 4 * 20 = 100.
    const cv::Mat kernel = (cv::Mat_<float>(3, 3) << 0, -0.2f, 0, -0.2f, 1.8f, -0.2f, 0, -0.2f, 0);
    RunOpenCv(state, [&](const cv::Mat& s, cv::Mat& d) { Filter2D(s, d, kernel); });
}

void BM_Filter_Relief(benchmark::State& state) {
    RunOurs(state, effects::ReliefImage);
}
void BM_Filter_CvFilter2DRelief(benchmark::State& state) {
    // Four weights of 1 and three of -1 also add up to 1; only differences along the diagonal
    // show.
    const cv::Mat kernel = (cv::Mat_<float>(3, 3) << 1, 1, 0, 1, 1, -1, 0, -1, -1);
    RunOpenCv(state, [&](const cv::Mat& s, cv::Mat& d) { Filter2D(s, d, kernel); });
}

void BM_Filter_Blur(benchmark::State& state) {
    RunOurs(state, effects::BlurImage);
}
void BM_Filter_CvBlur(benchmark::State& state) {
    RunOpenCv(state, [](const cv::Mat& s, cv::Mat& d) {
        cv::blur(s, d, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    });
}
void BM_Filter_CvFilter2DBlur(benchmark::State& state) {
    // The same blur as cv::blur, but through the general kernel path with nine weights of 1/9.
    const cv::Mat kernel = cv::Mat::ones(3, 3, CV_32F) / 9.0f;
    RunOpenCv(state, [&](const cv::Mat& s, cv::Mat& d) { Filter2D(s, d, kernel); });
}

} // namespace

BENCHMARK(BM_Filter_Sharpen)->Apply(AllLevels);
BENCHMARK(BM_Filter_CvFilter2DSharpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter_Relief)->Apply(AllLevels);
BENCHMARK(BM_Filter_CvFilter2DRelief)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter_Blur)->Apply(AllLevels);
BENCHMARK(BM_Filter_CvBlur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter_CvFilter2DBlur)->Unit(benchmark::kMillisecond);
