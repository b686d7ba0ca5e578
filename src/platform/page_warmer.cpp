#include "platform/page_warmer.h"

#include <system_error>

namespace tonvik {

namespace {
constexpr std::size_t kPage = 4096;
} // namespace

void PageWarmer::Start(std::vector<std::span<std::uint8_t>> blocks, std::function<void()> then) {
    Wait();
    std::erase_if(blocks, [](std::span<std::uint8_t> b) { return b.empty(); });
    if (blocks.empty() && !then) {
        return;
    }
    try {
        thread_ = std::thread([blocks = std::move(blocks), then = std::move(then)] {
            // A write, so the page is the block's own and not the shared zero page.
            for (const std::span<std::uint8_t> block : blocks) {
                for (std::size_t offset = 0; offset < block.size(); offset += kPage) {
                    reinterpret_cast<volatile std::uint8_t*>(block.data())[offset] = 0;
                }
            }
            if (then) {
                then();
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
