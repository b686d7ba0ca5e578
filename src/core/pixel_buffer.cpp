// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/pixel_buffer.h"

#include <cstdint>
#include <new>
#include <utility>

#include "system/page_memory.h"

namespace tonvik {

namespace {
// From here on a block is worth a mapping of its own, with huge pages.
constexpr std::size_t kMapThreshold = kHugePage;
constexpr std::size_t kAlign = 64;

std::size_t RoundUp(std::size_t n, std::size_t to) {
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
    if (mapped_) {
        UnmapHugePageBlock(data_, capacity_);
    } else {
        ::operator delete (data_, std::align_val_t{kAlign});
    }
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
    if (bytes >= kMapThreshold) {
        const std::size_t size = RoundUp(bytes, kMapThreshold);
        if (std::uint8_t* p = MapHugePageBlock(size)) {
            data_ = p;
            capacity_ = size;
            mapped_ = true;
            return;
        }
    }
    const std::size_t size = RoundUp(bytes, kAlign);
    // Aligned new rather than std::aligned_alloc, which MinGW's C library lacks; it raises
    // std::bad_alloc itself.
    data_ = static_cast<std::uint8_t*>(::operator new (size, std::align_val_t{kAlign}));
    capacity_ = size;
    mapped_ = false;
}

} // namespace tonvik
