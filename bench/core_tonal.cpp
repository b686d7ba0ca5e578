// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The six tonal effects on the 6000 x 4000 picture, in place, beside a memcpy of the same
// 96 MB and OpenCV's nearest single-threaded equivalents.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_levels.h"
#include "bench_opencv.h"
#include "bench_picture.h"
#include "effects/tonal.h"

namespace {

using namespace tonvik;
using namespace tonvik::bench;

// A picture of our own to change in place; the shared one stays as it was.
TBitmap& Work() {
    static TBitmap work = [] {
        TBitmap w;
        w.Assign(SharedPicture());
        return w;
    }();
    return work;
}

// Calls op with +amount and -amount in turn, so the picture keeps a spread of values
// instead of running into white or black.
template <typename Operation> void RunOurs(benchmark::State& state, Operation op) {
    if (!UseLevel(state)) {
        return;
    }
    TBitmap& work = Work();
    int sign = 1;
    op(work, sign);
    for (auto _ : state) {
        sign = -sign;
        op(work, sign);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PictureBytes(work));
}

template <typename Operation> void RunOpenCv(benchmark::State& state, Operation op) {
    cv::setNumThreads(1);
    cv::Mat mat = AsMat(Work());
    op(mat);
    for (auto _ : state) {
        op(mat);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(mat.total() * 4));
}

void BM_Memcpy(benchmark::State& state) {
    const TBitmap& src = SharedPicture();
    TBitmap& dst = SharedScratch();
    for (auto _ : state) {
        std::memcpy(dst.ScanLine(0), src.ScanLine(0), PictureBytes(src));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PictureBytes(src));
}

void BM_Tonal_Negate(benchmark::State& state) {
    RunOurs(state, [](TBitmap& b, int) { effects::NegateImage(b); });
}
void BM_Tonal_CvXorNegate(benchmark::State& state) {
    RunOpenCv(state, [](cv::Mat& m) { cv::bitwise_xor(m, cv::Scalar(255, 255, 255, 0), m); });
}

void BM_Tonal_Brightness(benchmark::State& state) {
    RunOurs(state, [](TBitmap& b, int sign) { effects::AdjustBrightness(b, 20 * sign); });
}
void BM_Tonal_CvAddBrightness(benchmark::State& state) {
    RunOpenCv(state, [](cv::Mat& m) { cv::add(m, cv::Scalar(51, 51, 51, 0), m); });
}

void BM_Tonal_Balance(benchmark::State& state) {
    RunOurs(state,
            [](TBitmap& b, int sign) { effects::BalanceColours(b, 20 * sign, -5 * sign, 7); });
}
void BM_Tonal_CvAddBalance(benchmark::State& state) {
    RunOpenCv(state, [](cv::Mat& m) { cv::add(m, cv::Scalar(17, 0, 51, 0), m); });
}

void BM_Tonal_Contrast(benchmark::State& state) {
    RunOurs(state, [](TBitmap& b, int sign) { effects::AdjustContrast(b, 20 * sign); });
}
void BM_Tonal_CvLutContrast(benchmark::State& state) {
    cv::Mat lut(1, 256, CV_8UC4);
    for (int v = 0; v < 256; ++v) {
        const auto c = cv::saturate_cast<std::uint8_t>((v - 25.45) * 1.249);
        lut.at<cv::Vec4b>(v) = cv::Vec4b(c, c, c, static_cast<std::uint8_t>(v));
    }
    RunOpenCv(state, [&](cv::Mat& m) { cv::LUT(m, lut, m); });
}

void BM_Tonal_GreyScale(benchmark::State& state) {
    RunOurs(state, [](TBitmap& b, int) { effects::MakeGreyScale(b); });
}

void BM_Tonal_Saturation(benchmark::State& state) {
    RunOurs(state, [](TBitmap& b, int sign) { effects::AdjustSaturation(b, 20 * sign); });
}

// The saturation mix v' = s v + (1 - s) g with g the mean of B, G and R, the fourth
// channel passed through.
cv::Mat SaturationMatrix(float s) {
    const float k = (1.0f - s) / 3.0f;
    return (cv::Mat_<float>(4, 4) << s + k, k, k, 0, k, s + k, k, 0, k, k, s + k, 0, 0, 0, 0, 1);
}
void BM_Tonal_CvTransformSaturation(benchmark::State& state) {
    const cv::Mat mix = SaturationMatrix(1.2f);
    RunOpenCv(state, [&](cv::Mat& m) { cv::transform(m, m, mix); });
}
void BM_Tonal_CvTransformGrey(benchmark::State& state) {
    const cv::Mat mix = SaturationMatrix(0.0f);
    RunOpenCv(state, [&](cv::Mat& m) { cv::transform(m, m, mix); });
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tonal_Negate)->Apply(AllLevels);
BENCHMARK(BM_Tonal_CvXorNegate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tonal_Brightness)->Apply(AllLevels);
BENCHMARK(BM_Tonal_CvAddBrightness)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tonal_Balance)->Apply(AllLevels);
BENCHMARK(BM_Tonal_CvAddBalance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tonal_Contrast)->Apply(AllLevels);
BENCHMARK(BM_Tonal_CvLutContrast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tonal_GreyScale)->Apply(AllLevels);
BENCHMARK(BM_Tonal_CvTransformGrey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tonal_Saturation)->Apply(AllLevels);
BENCHMARK(BM_Tonal_CvTransformSaturation)->Unit(benchmark::kMillisecond);
