// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include <benchmark/benchmark.h>

#include "system/parallel.h"

namespace tonvik::bench {

// Sets the thread count for one benchmark and puts the old one back.
class Threads {
public:
    explicit Threads(benchmark::State& state, int count) : saved_(WorkerThreads()) {
        SetWorkerThreads(count);
        state.SetLabel(std::to_string(count) + " thread(s)");
    }
    ~Threads() { SetWorkerThreads(saved_); }
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;

private:
    int saved_;
};

} // namespace tonvik::bench
