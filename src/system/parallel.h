// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include "system/threads.h"

// A tiny pool of worker threads for pixel work that splits into independent bands of
// rows. Every band is a fixed range of the count, so a result is the same to the bit
// however many threads run and whichever thread takes which band.
namespace tonvik {

// Threads that work on one call, the calling thread included (at least 1). Starts as the
// number of cores the process may run on; TONVIK_THREADS in the environment sets it at
// start.
int WorkerThreads();
// Sets the number for later calls (at least 1); for benchmarks and the batch tool.
void SetWorkerThreads(int threads);

// Calls body(begin, end) for consecutive bands of [0, count), each `grain` long (the
// last may be shorter), on the pool's threads and the calling one, and returns when
// every band is done. A call made while the pool is busy (from a band, or from another
// thread) runs its bands on the calling thread alone. The body must not throw.
void ParallelFor(int count, int grain, const std::function<void(int begin, int end)>& body);

// A band length that gives each thread a few bands of at least `minimum` rows: small
// enough to share the work out evenly, large enough to cost nothing to hand out.
int BandGrain(int count, int minimum);

} // namespace tonvik
