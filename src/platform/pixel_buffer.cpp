/*
 * Owns one block of raw memory, mapped from the system when large and taken from the heap when
 * small. Reserve keeps or replaces the block, and a replacement starts without the old contents.
 * mapped_ records where the block came from, so that Release gives it back the same way. A move
 * hands the block over and leaves the source empty.
 */
#include "platform/pixel_buffer.h"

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
    // Integer division drops the remainder: 100 rounded to 64 gives 163 / 64 * 64 = 128.
    return (n + to - 1) / to * to;
}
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
        // An 8 MiB block stays for a request of 4 MiB but is replaced for one of 3 MiB.
        return;
    }
    // Released before the new block is asked for, so the two never take memory together; if that
    // allocation throws, the buffer is left empty.
    Release();
    if (bytes == 0) {
        return;
    }
#ifdef TONVIK_HAVE_MMAP
    if (bytes >= kMapThreshold) {
        const std::size_t size = RoundUp(bytes, kMapThreshold);
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            throw std::bad_alloc();
        }
#ifdef MADV_HUGEPAGE
        madvise(p, size, MADV_HUGEPAGE);
#endif
        data_ = static_cast<std::uint8_t*>(p);
        capacity_ = size;
        mapped_ = true;
        return;
    }
#endif
    // aligned_alloc wants a size that is a multiple of the alignment.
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
