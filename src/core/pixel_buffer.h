// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

namespace tonvik {

// Raw pixel memory that is kept between uses. Large blocks are mapped with huge pages
// where the system offers them: the first touch of a fresh 96 MB block otherwise costs
// far more in page faults than the work done on it.
class PixelBuffer {
public:
    PixelBuffer() = default;
    ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;

    // Makes room for at least `bytes`; keeps the current block when it is large enough
    // and not wastefully larger. Contents are not preserved across a new block.
    void Reserve(std::size_t bytes);
    void Release();

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t capacity_ = 0;
    bool mapped_ = false;
};

} // namespace tonvik
