// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/jpeg_scan_data.h"

#include <cstring>

namespace tonvik {

namespace {

constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;

bool IsRestart(std::uint8_t marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

// Inside coded data 0xFF is followed by a stuffed 0x00, a restart marker or fill bytes;
// anything else is the marker that ends the scan.
std::size_t EndOfScanData(const std::uint8_t* data, std::size_t size, std::size_t i) {
    while (i < size) {
        const void* ff = std::memchr(data + i, 0xFF, size - i);
        if (ff == nullptr) {
            return size;
        }
        i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - data);
        if (i + 1 >= size) {
            return size;
        }
        const std::uint8_t next = data[i + 1];
        if (next != 0x00 && next != 0xFF && !IsRestart(next)) {
            return i;
        }
        i += next == 0xFF ? 1 : 2;
    }
    return size;
}

} // namespace

std::uint64_t JpegScanDataBytes(const std::uint8_t* data, std::size_t size) {
    std::uint64_t total = 0;
    std::size_t i = 2; // after the start of image
    while (i + 1 < size) {
        const std::uint8_t marker = data[i + 1];
        if (data[i] != 0xFF || marker == 0xFF) {
            ++i; // fill or stray bytes between segments
            continue;
        }
        if (marker == kEndOfImage) {
            break;
        }
        if (IsRestart(marker) || marker == 0x01 || marker == 0x00) {
            i += 2;
            continue;
        }
        if (i + 3 >= size) {
            break;
        }
        i += 2 + (std::size_t{data[i + 2]} << 8 | data[i + 3]);
        if (marker == kStartOfScan && i < size) {
            const std::size_t end = EndOfScanData(data, size, i);
            total += end - i;
            i = end;
        }
    }
    return total;
}

} // namespace tonvik
