// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/limits.h"

#include <cerrno>
#include <cstdlib>

namespace tonvik {

namespace {

// Derives the pixel, memory and file-size ceilings from one megapixel setting and throws worded
// exceptions for whatever exceeds them. MaxMegapixels is the root: the other ceilings are
// multiples of it and nothing is cached, so a check that needs the limit reads the environment
// again and can itself throw when the setting is malformed. CheckPictureBytes runs
// CheckPictureSize first, so memory is judged only for sizes that already passed.
std::string Size(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// Rounds up, so 1 byte reads as 1 MiB. The memory budget is a whole number of MiB, so a need one
// byte above 1280 MiB reads as 1281 MiB, never as equal to the limit.
std::string Mebibytes(std::uint64_t bytes) {
    return std::to_string((bytes + (std::uint64_t{1} << 20) - 1) >> 20) + " MiB";
}

std::string HowToRaise() {
    return std::string(" (set ") + kMaxMegapixelsVariable + " to raise it)";
}

std::string TooLargeText(EPictureTooLarge::Reason reason, std::int64_t width, std::int64_t height,
                         std::uint64_t bytes, std::int64_t megapixels) {
    const std::string start = "The picture is too large: " + Size(width, height) + " pixels ";
    switch (reason) {
    case EPictureTooLarge::Reason::Side:
        return start + "exceeds the limit of " + std::to_string(kMaxSide) + " pixels a side";
    case EPictureTooLarge::Reason::Pixels:
        return start + "exceeds the limit of " + std::to_string(megapixels) + " megapixels" +
               HowToRaise();
    case EPictureTooLarge::Reason::Bytes:
        break;
    }
    // The budget is recomputed from the megapixels passed in: 128 give 128 x 10 = 1280 MiB.
    return start + "need " + Mebibytes(bytes) + " of memory, more than the " +
           Mebibytes(static_cast<std::uint64_t>(megapixels) * kPixelsPerMegapixel *
                     kBudgetBytesPerPixel) +
           " allowed with the limit of " + std::to_string(megapixels) + " megapixels" +
           HowToRaise();
}

} // namespace

std::int64_t MaxMegapixels() {
    const char* text = std::getenv(kMaxMegapixelsVariable);
    if (text == nullptr || *text == '\0') {
        return kDefaultMaxMegapixels;
    }
    // strtoll reports overflow through errno but never resets it, so an older error would
    // otherwise reject a good value.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // end must reach the terminator, which refuses "128MB"; text without digits leaves end at its
    // first character, not a terminator because empty text returned above.
    if (errno != 0 || *end != '\0' || value < 1 || value > kHighestMaxMegapixels) {
        throw EOutOfResources(std::string(kMaxMegapixelsVariable) + " is \"" + text +
                              "\": it must be a whole number of megapixels from 1 to " +
                              std::to_string(kHighestMaxMegapixels));
    }
    return value;
}

std::int64_t MaxPixels() {
    return MaxMegapixels() * kPixelsPerMegapixel;
}

std::uint64_t MaxPictureBytes() {
    return static_cast<std::uint64_t>(MaxPixels()) * kBudgetBytesPerPixel;
}

// With the default 128 megapixels this is 2048 MiB plus 256 MiB of slack, 2304 MiB.
std::uint64_t MaxFileBytes() {
    return static_cast<std::uint64_t>(MaxPixels()) * kFileBytesPerPixel + kFileSlackBytes;
}

EPictureTooLarge::EPictureTooLarge(Reason reason, std::int64_t width, std::int64_t height,
                                   std::uint64_t bytes)
    : EOutOfResources(TooLargeText(reason, width, height, bytes, MaxMegapixels())), reason(reason),
      width(width), height(height), bytes(bytes), limitMegapixels(MaxMegapixels()) {}

EFileTooLarge::EFileTooLarge(const std::string& path, std::uint64_t size)
    : EOutOfResources("The file \"" + path + "\" is too large: " + std::to_string(size) +
                      " bytes, more than the " + Mebibytes(MaxFileBytes()) +
                      " a picture within the limit of " + std::to_string(MaxMegapixels()) +
                      " megapixels can need" + HowToRaise()),
      size(size), limitMegapixels(MaxMegapixels()) {}

void CheckPictureSize(std::int64_t width, std::int64_t height) {
    if (width < 0 || height < 0) {
        throw EOutOfResources("Invalid picture size " + Size(width, height));
    }
    if (width > kMaxSide || height > kMaxSide) {
        throw EPictureTooLarge(EPictureTooLarge::Reason::Side, width, height, 0);
    }
    // Both sides are at most kMaxSide by now, so the product cannot overflow 64 bits. Exactly the
    // limit passes: 16384 x 8192 is 128 megapixels. A zero side passes too.
    if (width * height > MaxPixels()) {
        throw EPictureTooLarge(EPictureTooLarge::Reason::Pixels, width, height, 0);
    }
}

void CheckPictureBytes(std::int64_t width, std::int64_t height, std::uint64_t bytes) {
    CheckPictureSize(width, height);
    if (bytes > MaxPictureBytes()) {
        throw EPictureTooLarge(EPictureTooLarge::Reason::Bytes, width, height, bytes);
    }
}

void ThrowNotEnoughMemory(std::int64_t width, std::int64_t height) {
    throw EOutOfResources("Not enough memory to hold a " + Size(width, height) + " picture");
}

} // namespace tonvik
