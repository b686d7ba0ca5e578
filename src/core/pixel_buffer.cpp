#include "core/pixel_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__unix__)
#include <sys/mman.h>
#define TONVIK_HAVE_MMAP 1
#endif

namespace tonvik {

namespace {
constexpr std::size_t kMapThreshold = std::size_t{1} << 21; // 2 MiB
constexpr std::size_t kAlign = 64;

std::size_t RoundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

#ifdef TONVIK_HAVE_MMAP
// `size` bytes starting on a 2 MiB boundary, where a huge page can start, so that no part
// of the block falls outside whole huge pages. Newer kernels place large mappings so by
// themselves; older ones only on page boundaries.
std::uint8_t* MapAligned(std::size_t size) {
    const std::size_t spare = kMapThreshold;
    void* p =
        mmap(nullptr, size + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto* start = static_cast<std::uint8_t*>(p);
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    const std::size_t head = RoundUp(at, kMapThreshold) - at;
    if (head > 0) {
        munmap(start, head);
    }
    if (spare - head > 0) {
        munmap(start + head + size, spare - head);
    }
    return start + head;
}
#endif
} // namespace

PixelBuffer::~PixelBuffer() {
    Release();
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

void PixelBuffer::Release() {
    if (data_ == nullptr) {
        return;
    }
#ifdef TONVIK_HAVE_MMAP
    if (mapped_) {
        munmap(data_, capacity_);
    } else {
        std::free(data_);
    }
#else
    std::free(data_);
#endif
    data_ = nullptr;
    capacity_ = 0;
    mapped_ = false;
}

void PixelBuffer::Reserve(std::size_t bytes) {
    // Keep the block unless it is more than twice what is needed, so a picture that
    // shrinks a lot gives its memory back.
    if (bytes <= capacity_ && (capacity_ <= kMapThreshold || bytes >= capacity_ / 2)) {
        return;
    }
    Release();
    if (bytes == 0) {
        return;
    }
#ifdef TONVIK_HAVE_MMAP
    if (bytes >= kMapThreshold) {
        const std::size_t size = RoundUp(bytes, kMapThreshold);
        std::uint8_t* p = MapAligned(size);
#ifdef MADV_HUGEPAGE
        madvise(p, size, MADV_HUGEPAGE);
#endif
        data_ = p;
        capacity_ = size;
        mapped_ = true;
        return;
    }
#endif
    const std::size_t size = RoundUp(bytes, kAlign);
    void* p = std::aligned_alloc(kAlign, size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    data_ = static_cast<std::uint8_t*>(p);
    capacity_ = size;
    mapped_ = false;
}

} // namespace tonvik
