// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The count of coded picture data that the JPEG reader weighs a file's declared size
// against: what padding, metadata and trailing bytes add must not count.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "codecs/jpeg_scan_data.h"

using tonvik::JpegScanDataBytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Concatenates parts of a file.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

const Bytes kStart = {0xFF, 0xD8};
const Bytes kEnd = {0xFF, 0xD9};
const Bytes kScanHeader = {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0, 63, 0};
const Bytes kComment = {0xFF, 0xFE, 0x00, 0x0A, 'p', 'a', 'd', 'd', 'i', 'n', 'g', '!'};
const Bytes kTables = {0xFF, 0xC4, 0x00, 0x04, 0x00, 0x00};

} // namespace

TEST(JpegScanData, CountsOnlyTheBytesOfItsScans) {
    struct Case {
        const char* what;
        Bytes file;
        std::uint64_t bytes;
    };
    const Case cases[] = {
        {"comments and tables are not data",
         Join({kStart, kComment, kTables, kComment, kScanHeader, {1, 2, 3}, kEnd}), 3},
        {"a stuffed zero, a restart marker and fill bytes belong to the scan",
         Join({kStart, kScanHeader, {0x11, 0xFF, 0x00, 0x22, 0xFF, 0xD3, 0x33, 0xFF}, kEnd}), 8},
        {"scans are added up", Join({kStart, kScanHeader, {1, 2}, kTables, kScanHeader, {3}, kEnd}),
         3},
        {"nothing after the end of the image counts",
         Join({kStart, kScanHeader, {1}, kEnd, kScanHeader, Bytes(1000, 7), kEnd}), 1},
        {"a file that breaks off counts what it holds", Join({kStart, kScanHeader, {1, 2, 3, 4}}),
         4},
        {"a segment longer than the file", Join({kStart, {0xFF, 0xFE, 0x40, 0x00, 1, 2}}), 0},
        {"no scan", Join({kStart, kComment, kEnd}), 0},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JpegScanDataBytes(c.file.data(), c.file.size()), c.bytes) << c.what;
    }
}
