// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The first operation after a picture is opened, in a fresh process (fresh memory, no
// worker threads yet), beside the same operation later in a warm one. The document is
// used as the window uses it (the user looks at the picture between the opening and the
// click, and between clicks) and as the batch tool does (the operation follows at once).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_files.h"
#include "document/document.h"
#include "fresh_process.h"

namespace {

using namespace tonvik;
using namespace tonvik::bench;
using document::Document;
using document::Operation;

enum class Use { Window, Batch };

void Open(Document& doc, const std::string& path, Use use) {
    doc.SetWarmScratch(use == Use::Window);
    if (use == Use::Batch) {
        doc.SetUndoBudget(0);
    }
    doc.SetFileName(path);
    doc.LoadPicture();
    if (use == Use::Window) {
        LookAtPicture();
    }
}

double TimedApply(Document& doc, Operation op) {
    const auto start = std::chrono::steady_clock::now();
    doc.Apply(op, document::FieldTexts{});
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// args: operation's batch name, file, "window" or "batch".
std::vector<double> FirstOp(const std::vector<std::string>& args) {
    Document doc;
    Open(doc, args.at(1), args.at(2) == "window" ? Use::Window : Use::Batch);
    return {TimedApply(doc, document::FindByBatchName(args.at(0))->op)};
}
const bool registered = RegisterFresh("core-first-op", FirstOp);

const char* UseName(Use use) {
    return use == Use::Window ? "window" : "batch";
}

void BM_FirstOp(benchmark::State& state, Operation op, BenchFile file, Use use) {
    const std::vector<std::string> args = {document::Info(op).batchName, BenchFilePath(file),
                                           UseName(use)};
    for (auto _ : state) {
        state.SetIterationTime(RunFresh("core-first-op", args).at(0) / 1000);
    }
}

// One document for the run; each iteration applies the operation again.
void BM_WarmOp(benchmark::State& state, Operation op, BenchFile file, Use use) {
    Document doc;
    Open(doc, BenchFilePath(file), use);
    TimedApply(doc, op);
    for (auto _ : state) {
        if (use == Use::Window) {
            LookAtPicture();
        }
        state.SetIterationTime(TimedApply(doc, op) / 1000);
    }
}

const bool benchmarks = [] {
    for (const Operation op : {Operation::Sharpen, Operation::FlipVertical}) {
        for (const BenchFile file : {BenchFile::Jpeg, BenchFile::Bmp24}) {
            for (const Use use : {Use::Window, Use::Batch}) {
                const std::string name = std::string(document::Info(op).batchName) + "/" +
                                         (file == BenchFile::Jpeg ? "jpeg" : "bmp24") + "/" +
                                         UseName(use);
                benchmark::RegisterBenchmark(("BM_FirstOp/" + name).c_str(), BM_FirstOp, op, file,
                                             use)
                    ->UseManualTime()
                    ->Iterations(3)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("BM_WarmOp/" + name).c_str(), BM_WarmOp, op, file,
                                             use)
                    ->UseManualTime()
                    ->Iterations(5)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    return true;
}();

} // namespace
