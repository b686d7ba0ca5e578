// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>
#include <vector>

namespace tonvik {

// Runs jobs on threads of their own while the owner does other things: faulting in the
// pages of large blocks, so that the first pass that writes them does not pay the page
// faults (a fresh 96 MB block costs more in faults than the work done on it), and copies
// made ahead of need. The owner calls Stop (or Wait) before it touches what the jobs
// touch; the destructor stops them.
class PageWarmer {
public:
    // A job looks at `stop` between pieces of its work and returns early once it is set.
    using Job = std::function<void(const std::atomic<bool>& stop)>;

    PageWarmer() = default;
    ~PageWarmer() { Stop(); }
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

    // Runs the jobs side by side, each on a thread of its own (faulting pages in is paid
    // per page, so two blocks are ready sooner that way), after stopping those before.
    // Jobs must not throw.
    void Start(std::vector<Job> jobs);
    // Until the jobs are done.
    void Wait();
    // Asks the jobs to stop at their next piece and waits for that: whoever needs the
    // memory now never waits for a whole block to be prepared.
    void Stop();

    // Writes one byte in each page of `block` (a write, so the page is the block's own
    // and not the shared zero page), a few pages at a time until `stop` is set. True when
    // every page was reached.
    static bool FaultIn(std::span<std::uint8_t> block, const std::atomic<bool>& stop);

private:
    std::vector<std::thread> threads_;
    std::atomic<bool> stop_{false};
};

} // namespace tonvik
