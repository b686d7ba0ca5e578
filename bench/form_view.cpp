// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The view, driven offscreen on a 4000 x 3000 PNG with and without transparency (every
// PNG the program saves marks black transparent, so its own files take the transparent
// path): from the click to the view painted anew, for switching "Proportional" and for
// reloading ("Odświerz").
#include <QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "bench_fill.h"
#include "codecs/png_image.h"
#include "form_window.h"
#include "ui/bitmap_image.h"
#include "ui/toggle_switch.h"

namespace {

using namespace tonvik;
using namespace tonvik::bench;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Both files, written once per run and removed at exit: the opaque one by Qt's writer
// (no transparency chunk), the transparent one by the program's.
struct ViewFiles {
    ViewFiles() {
        TBitmap picture;
        FillBenchPicture(picture, kWidth, kHeight, PixelFormat::pf24bit);
        const std::filesystem::path stem = std::filesystem::temp_directory_path() /
                                           ("tonvik-bench-view-" + std::to_string(getpid()));
        opaque = stem.string() + "-opaque.png";
        transparent = stem.string() + "-transparent.png";
        ui::ToQImage(picture).save(QString::fromStdString(opaque));
        TPngImage().SaveToFile(picture, transparent);
    }
    ~ViewFiles() {
        std::filesystem::remove(opaque);
        std::filesystem::remove(transparent);
    }
    ViewFiles(const ViewFiles&) = delete;
    ViewFiles& operator=(const ViewFiles&) = delete;

    std::string opaque;
    std::string transparent;
};

const ViewFiles& Files() {
    static const ViewFiles files;
    return files;
}

// One window per file, opened on first use.
std::unique_ptr<ui::TForm5> viewForms[2];

ui::TForm5& ViewForm(bool transparent) {
    std::unique_ptr<ui::TForm5>& form = viewForms[transparent ? 1 : 0];
    if (!form) {
        const std::string& path = transparent ? Files().transparent : Files().opaque;
        form = ShownForm(QString::fromStdString(path));
        ClickAndPaint(*form, "Button1");
    }
    return *form;
}

template <class Click> double Timed(ui::TForm5& form, const Click& click) {
    const auto start = std::chrono::steady_clock::now();
    click();
    form.findChild<ui::TPictureView*>("Image1")->repaint();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void Label(benchmark::State& state) {
    state.SetLabel(state.range(0) != 0 ? "transparent" : "opaque");
}

void BM_ViewProportional(benchmark::State& state) {
    ui::TForm5& form = ViewForm(state.range(0) != 0);
    auto* toggle = form.findChild<ui::TToggleSwitch*>("ToggleSwitch1");
    for (auto _ : state) {
        state.SetIterationTime(Timed(form, [&] { toggle->click(); }) / 1000);
    }
    Label(state);
}

void BM_ViewReload(benchmark::State& state) {
    ui::TForm5& form = ViewForm(state.range(0) != 0);
    for (auto _ : state) {
        state.SetIterationTime(
            Timed(form, [&] { form.findChild<QPushButton*>("Button3")->click(); }) / 1000);
    }
    Label(state);
}

BENCHMARK(BM_ViewProportional)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewReload)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

void tonvik::bench::CloseViewForms() {
    for (std::unique_ptr<ui::TForm5>& form : viewForms) {
        form.reset();
    }
}
