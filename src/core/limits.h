// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

#include "core/errors.h"

// The one size policy of every reader and of every operation that makes a picture: at most
// 65535 pixels a side and, by default, 128 megapixels (one 32-bit bitmap of 512 MiB), raised
// with the environment variable TONVIK_MAX_MEGAPIXELS. Memory is counted in bytes: whatever a
// reader or an operation needs for one picture (its bitmap with row padding and palette, row
// pointers, coefficient buffers, scratch, the conversion to 32 bits) must fit the budget of
// kBudgetBytesPerPixel bytes per allowed pixel, checked before anything is allocated.
namespace tonvik {

constexpr std::int64_t kMaxSide = 65535;
constexpr std::int64_t kDefaultMaxMegapixels = 128;
constexpr std::int64_t kPixelsPerMegapixel = std::int64_t{1} << 20;
// Anything above 4096 megapixels cannot be reached with 65535 pixels a side.
constexpr std::int64_t kHighestMaxMegapixels = 4096;
constexpr std::uint64_t kBudgetBytesPerPixel = 10;
// A file may hold at most this many bytes per allowed pixel, plus kFileSlackBytes for
// metadata: more than any format needs for a picture within the limits.
constexpr std::uint64_t kFileBytesPerPixel = 16;
constexpr std::uint64_t kFileSlackBytes = std::uint64_t{256} << 20;
constexpr const char* kMaxMegapixelsVariable = "TONVIK_MAX_MEGAPIXELS";

// The limit in force, read from the environment each time (EOutOfResources when the
// variable holds anything but a whole number from 1 to kHighestMaxMegapixels).
std::int64_t MaxMegapixels();
std::int64_t MaxPixels();
std::uint64_t MaxPictureBytes();
std::uint64_t MaxFileBytes();

// A picture refused by the policy. The window words it in its own language from the
// fields; what() is the English sentence of the batch tool.
class EPictureTooLarge : public EOutOfResources {
public:
    enum class Reason {
        Side,   // a side above kMaxSide
        Pixels, // more pixels than the limit
        Bytes,  // within the pixels, but its memory exceeds the budget
    };
    EPictureTooLarge(Reason reason, std::int64_t width, std::int64_t height, std::uint64_t bytes);

    Reason reason;
    std::int64_t width;
    std::int64_t height;
    std::uint64_t bytes;          // what it needs (Reason::Bytes only)
    std::int64_t limitMegapixels; // the limit in force
};

// A file larger than any picture within the limits can need.
class EFileTooLarge : public EOutOfResources {
public:
    EFileTooLarge(const std::string& path, std::uint64_t size);
    std::uint64_t size;
    std::int64_t limitMegapixels;
};

// Refuses (EOutOfResources / EPictureTooLarge) a negative size, a side above kMaxSide and
// more pixels than the limit.
void CheckPictureSize(std::int64_t width, std::int64_t height);

// CheckPictureSize, then refuses `bytes` of memory for a width x height picture beyond
// the budget.
void CheckPictureBytes(std::int64_t width, std::int64_t height, std::uint64_t bytes);

// Out of memory, said as what it is: "Not enough memory to hold a W x H picture".
[[noreturn]] void ThrowNotEnoughMemory(std::int64_t width, std::int64_t height);

} // namespace tonvik
