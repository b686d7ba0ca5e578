#include "platform/page_warmer.h"

#include <system_error>

namespace tonvik {

namespace {
constexpr std::size_t kPage = 4096;
} // namespace

void PageWarmer::Start(std::uint8_t* data, std::size_t bytes) {
    Wait();
    if (data == nullptr || bytes == 0) {
        return;
    }
    try {
        thread_ = std::thread([data, bytes] {
            // A write, so the page is the block's own and not the shared zero page.
            for (std::size_t offset = 0; offset < bytes; offset += kPage) {
                reinterpret_cast<volatile std::uint8_t*>(data)[offset] = 0;
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first pass pays the faults, as it would anyway.
    }
}

void PageWarmer::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace tonvik
