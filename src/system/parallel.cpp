// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace tonvik {

namespace {

int InitialThreads() {
    if (const char* text = std::getenv("TONVIK_THREADS")) {
        const int n = std::atoi(text);
        if (n >= 1) {
            return n;
        }
    }
    return UsableCores();
}

std::atomic<int>& ThreadSetting() {
    static std::atomic<int> threads{InitialThreads()};
    return threads;
}

// One job at a time: the bands are handed out by an atomic counter; the workers sleep on
// a condition variable between jobs. The threads are made on the first call that needs
// them and live until the program ends.
class Pool {
public:
    static Pool& Instance() {
        static Pool pool;
        return pool;
    }

    // False when another job runs: the caller then does the work alone.
    bool Run(int count, int grain, int threads, const std::function<void(int, int)>& body) {
        std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
        if (!busy.owns_lock()) {
            return false;
        }
        Grow(threads - 1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            body_ = &body;
            count_ = count;
            grain_ = grain;
            next_.store(0);
            helpers_ = threads - 1;
            active_ = 0;
            ++generation_;
        }
        wake_.notify_all();
        Work();
        // A worker that has not woken by now is not waited for: it would find no band left.
        std::unique_lock<std::mutex> lock(mutex_);
        helpers_ = 0;
        done_.wait(lock, [this] { return active_ == 0; });
        body_ = nullptr;
        return true;
    }

    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) {
            t.join();
        }
    }

private:
    void Grow(int workers) {
        while (static_cast<int>(threads_.size()) < workers) {
            threads_.emplace_back([this] { Loop(); });
        }
    }

    void Work() {
        inBand = true;
        for (;;) {
            const int begin = next_.fetch_add(grain_);
            if (begin >= count_) {
                break;
            }
            (*body_)(begin, std::min(count_, begin + grain_));
        }
        inBand = false;
    }

    void Loop() {
        unsigned seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && helpers_ > 0); });
            if (stopping_) {
                return;
            }
            seen = generation_;
            --helpers_;
            ++active_;
            lock.unlock();
            Work();
            lock.lock();
            if (--active_ == 0) {
                done_.notify_one();
            }
        }
    }

public:
    static thread_local bool inBand;

private:
    std::mutex busy_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    const std::function<void(int, int)>* body_ = nullptr;
    int count_ = 0;
    int grain_ = 1;
    std::atomic<int> next_{0};
    int helpers_ = 0;
    int active_ = 0;
    unsigned generation_ = 0;
    bool stopping_ = false;
};

thread_local bool Pool::inBand = false;

} // namespace

int WorkerThreads() {
    return ThreadSetting().load();
}

void SetWorkerThreads(int threads) {
    ThreadSetting().store(std::max(1, threads));
}

void ParallelFor(int count, int grain, const std::function<void(int, int)>& body) {
    if (count <= 0) {
        return;
    }
    grain = std::max(1, grain);
    const int threads = std::min(WorkerThreads(), (count + grain - 1) / grain);
    if (threads > 1 && !Pool::inBand && Pool::Instance().Run(count, grain, threads, body)) {
        return;
    }
    for (int begin = 0; begin < count; begin += grain) {
        body(begin, std::min(count, begin + grain));
    }
}

int BandGrain(int count, int minimum) {
    constexpr int kBandsPerThread = 4;
    const int bands = WorkerThreads() * kBandsPerThread;
    return std::max(std::max(1, minimum), (count + bands - 1) / bands);
}

} // namespace tonvik
