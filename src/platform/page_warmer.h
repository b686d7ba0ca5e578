#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>
#include <vector>

namespace tonvik {

// Faults the pages of blocks of memory in on a thread of its own, so that the first
// pass that writes them does not pay the page faults (a fresh 96 MB block costs more in
// faults than the work done on it). The owner calls Wait before it touches the blocks
// or frees them; the destructor waits too.
class PageWarmer {
public:
    PageWarmer() = default;
    ~PageWarmer() { Wait(); }
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

    // Starts on the blocks, one after the other, after waiting for those before; then
    // runs `then` on the same thread (it must not throw).
    void Start(std::vector<std::span<std::uint8_t>> blocks, std::function<void()> then = {});
    void Wait();

private:
    std::thread thread_;
};

} // namespace tonvik
