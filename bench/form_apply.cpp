// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window, driven offscreen on a 6000 x 4000 picture: the time from a click on
// "Zastosuj" to the view painted with the result, for every operation. The last entry,
// "Ustaw Rozmiar", applies nothing and so shows what the view alone costs.
#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <filesystem>

#include "form_window.h"
#include "fresh_process.h"

namespace {

using tonvik::document::Operation;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

QString WriteBenchPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            row[x] = qRgb(x * 255 / kWidth, y * 255 / kHeight, (x + y) * 127 / (kWidth + kHeight));
        }
    }
    const auto path = std::filesystem::temp_directory_path() /
                      ("tonvik-form-bench-" + std::to_string(getpid()) + ".bmp");
    QString name = QString::fromStdString(path.string());
    if (!image.save(name, "BMP")) {
        std::abort();
    }
    return name;
}

// One window for the whole run, with the picture loaded and made 32 bits per pixel.
struct TBenchWindow {
    TBenchWindow() : picture(WriteBenchPicture()) {
        form = tonvik::bench::ShownForm(picture);
        tonvik::bench::ClickAndPaint(*form, "Button1");
        Select(Operation::Negate);
        Apply();
    }
    ~TBenchWindow() { std::filesystem::remove(picture.toStdString()); }

    void Select(Operation op) { tonvik::bench::Select(*form, op); }
    // Click "Zastosuj" and paint the view with what it now shows.
    void Apply() { tonvik::bench::ClickAndPaint(*form, "Button2"); }

    QString picture;
    std::unique_ptr<tonvik::ui::TForm5> form;
};

// Made on first use and closed before the application object goes, as widgets must be.
std::unique_ptr<TBenchWindow> benchWindow;

TBenchWindow& Window() {
    if (!benchWindow) {
        benchWindow = std::make_unique<TBenchWindow>();
    }
    return *benchWindow;
}

void BM_FormApply(benchmark::State& state) {
    const auto op = static_cast<Operation>(state.range(0));
    TBenchWindow& window = Window();
    window.Select(op);
    for (auto _ : state) {
        window.Apply();
    }
    state.SetLabel(tonvik::document::Info(op).batchName);
}

void Operations(benchmark::internal::Benchmark* b) {
    for (const tonvik::document::OperationInfo& info : tonvik::document::Operations()) {
        b->Arg(static_cast<int>(info.op));
    }
}

BENCHMARK(BM_FormApply)->Apply(Operations)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (const int code = tonvik::bench::RunFreshChild(argc, argv); code >= 0) {
        return code;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchWindow.reset();
    tonvik::bench::CloseJpegForm();
    tonvik::bench::CloseViewForms();
    return 0;
}
