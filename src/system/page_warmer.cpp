// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/page_warmer.h"

#include <algorithm>
#include <system_error>

#include "system/threads.h"

namespace tonvik {

namespace {
constexpr std::size_t kPage = 4096;
// Between two looks at the stop flag: one huge page.
constexpr std::size_t kPiece = std::size_t{2} << 20;

} // namespace

void PageWarmer::Start(std::vector<Job> jobs) {
    Stop();
    stop_ = false;
    for (Job& job : jobs) {
        if (!job) {
            continue;
        }
        try {
            threads_.emplace_back([this, job = std::move(job)] {
                RunBehind();
                job(stop_);
            });
        } catch (const std::system_error&) {
            // No thread to be had: the first pass pays the faults, as it would anyway.
        }
    }
}

void PageWarmer::Wait() {
    for (std::thread& thread : threads_) {
        thread.join();
    }
    threads_.clear();
}

void PageWarmer::Stop() {
    stop_ = true;
    Wait();
}

bool PageWarmer::FaultIn(std::span<std::uint8_t> block, const std::atomic<bool>& stop) {
    for (std::size_t piece = 0; piece < block.size(); piece += kPiece) {
        if (stop) {
            return false;
        }
        const std::size_t end = std::min(block.size(), piece + kPiece);
        for (std::size_t offset = piece; offset < end; offset += kPage) {
            reinterpret_cast<volatile std::uint8_t*>(block.data())[offset] = 0;
        }
    }
    return true;
}

} // namespace tonvik
