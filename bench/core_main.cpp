// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The core benchmarks' entry point: also the child process of the first-time figures.
#include <benchmark/benchmark.h>

#include "fresh_process.h"

int main(int argc, char** argv) {
    if (const int code = tonvik::bench::RunFreshChild(argc, argv); code >= 0) {
        return code;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
