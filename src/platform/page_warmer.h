#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>

namespace tonvik {

// Faults the pages of a block of memory in on a thread of its own, so that the first
// pass that writes it does not pay the page faults (a fresh 96 MB block costs more in
// faults than the work done on it). The owner calls Wait before it touches the block
// or frees it; the destructor waits too.
class PageWarmer {
public:
    PageWarmer() = default;
    ~PageWarmer() { Wait(); }
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

    // Starts on [data, data + bytes), after waiting for the block before.
    void Start(std::uint8_t* data, std::size_t bytes);
    void Wait();

private:
    std::thread thread_;
};

} // namespace tonvik
