// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window, driven offscreen on a 6000 x 4000 JPEG: from the click to the view painted
// anew, for opening the picture (the first time in a fresh process, and later), reloading
// it ("Odświerz"), and every operation, the first after opening (fresh process) and later.
// Between clicks the user looks at the picture, and the window may prepare meanwhile.
#include <QCoreApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <chrono>

#include "bench_files.h"
#include "form_window.h"
#include "fresh_process.h"

namespace {

using namespace tonvik;
using namespace tonvik::bench;
using document::Operation;

double TimedClick(ui::TForm5& form, const char* button) {
    const auto start = std::chrono::steady_clock::now();
    ClickAndPaint(form, button);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void Look() {
    QCoreApplication::processEvents();
    LookAtPicture();
    QCoreApplication::processEvents();
}

// Resizing alternates between half and full size; the others apply the list's choice.
double TimedOperation(ui::TForm5& form, Operation op) {
    if (op != Operation::Resize) {
        return TimedClick(form, "Button2");
    }
    auto* width = form.findChild<QLineEdit*>("Edit2");
    const bool half = width->text() != "3000";
    width->setText(half ? "3000" : "6000");
    form.findChild<QLineEdit*>("Edit3")->setText(half ? "2000" : "4000");
    return TimedClick(form, "Button4");
}

// args: picture, operation's batch name or "none". Prints the opening's milliseconds,
// then the operation's.
std::vector<double> FirstTime(const std::vector<std::string>& args) {
    const std::unique_ptr<ui::TForm5> form = ShownForm(QString::fromStdString(args.at(0)));
    std::vector<double> figures = {TimedClick(*form, "Button1")};
    if (const document::OperationInfo* info = document::FindByBatchName(args.at(1))) {
        Select(*form, info->op);
        Look();
        figures.push_back(TimedOperation(*form, info->op));
    }
    return figures;
}
const bool registered = RegisterFresh("form-first", FirstTime);

std::string JpegPath() {
    return BenchFilePath(BenchFile::Jpeg);
}

void BM_FormOpenFirst(benchmark::State& state) {
    const std::vector<std::string> args = {JpegPath(), "none"};
    for (auto _ : state) {
        state.SetIterationTime(RunFresh("form-first", args).at(0) / 1000);
    }
}

void BM_FormFirstOp(benchmark::State& state) {
    const auto op = static_cast<Operation>(state.range(0));
    const std::vector<std::string> args = {JpegPath(), document::Info(op).batchName};
    for (auto _ : state) {
        state.SetIterationTime(RunFresh("form-first", args).at(1) / 1000);
    }
    state.SetLabel(document::Info(op).batchName);
}

// One window with the JPEG opened; made on first use, closed before the application.
std::unique_ptr<ui::TForm5> jpegForm;

ui::TForm5& JpegForm() {
    if (!jpegForm) {
        jpegForm = ShownForm(QString::fromStdString(JpegPath()));
        ClickAndPaint(*jpegForm, "Button1");
    }
    return *jpegForm;
}

void BM_FormOpen(benchmark::State& state) {
    ui::TForm5& form = JpegForm();
    for (auto _ : state) {
        Look();
        state.SetIterationTime(TimedClick(form, "Button1") / 1000);
    }
}

void BM_FormReload(benchmark::State& state) {
    ui::TForm5& form = JpegForm();
    for (auto _ : state) {
        Look();
        state.SetIterationTime(TimedClick(form, "Button3") / 1000);
    }
}

void BM_FormOp(benchmark::State& state) {
    const auto op = static_cast<Operation>(state.range(0));
    ui::TForm5& form = JpegForm();
    ClickAndPaint(form, "Button1");
    Select(form, op);
    Look();
    TimedOperation(form, op);
    for (auto _ : state) {
        Look();
        state.SetIterationTime(TimedOperation(form, op) / 1000);
    }
    state.SetLabel(document::Info(op).batchName);
}

// A second click on "Zastosuj" right after the first, once the user has looked at the
// picture: the second may not wait for what the window prepares after the first.
void BM_FormOpTwice(benchmark::State& state) {
    const auto op = static_cast<Operation>(state.range(0));
    ui::TForm5& form = JpegForm();
    ClickAndPaint(form, "Button1");
    Select(form, op);
    for (auto _ : state) {
        Look();
        TimedOperation(form, op);
        state.SetIterationTime(TimedOperation(form, op) / 1000);
    }
    state.SetLabel(document::Info(op).batchName);
}

// "Rozmiar" to a picture of 12000 x 10000 and back: from the click to the window painted
// and ready for the next click.
void BM_FormResizeLarge(benchmark::State& state) {
    ui::TForm5& form = JpegForm();
    ClickAndPaint(form, "Button1");
    Select(form, Operation::Resize);
    auto* width = form.findChild<QLineEdit*>("Edit2");
    auto* height = form.findChild<QLineEdit*>("Edit3");
    for (auto _ : state) {
        Look();
        width->setText("12000");
        height->setText("10000");
        state.SetIterationTime(TimedClick(form, "Button4") / 1000);
        width->setText("6000");
        height->setText("4000");
        ClickAndPaint(form, "Button4");
    }
}

void EveryOperation(benchmark::internal::Benchmark* b) {
    for (const document::OperationInfo& info : document::Operations()) {
        b->Arg(static_cast<int>(info.op));
    }
}

BENCHMARK(BM_FormOpenFirst)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormOpen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormReload)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormFirstOp)
    ->Apply(EveryOperation)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormOpTwice)
    ->Apply(EveryOperation)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormResizeLarge)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormOp)
    ->Apply(EveryOperation)
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

} // namespace

void tonvik::bench::CloseJpegForm() {
    jpegForm.reset();
}
