// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/png_deflate.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "system/parallel.h"

using namespace tonvik;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rows {
    int height;
    std::size_t rowBytes;
    Bytes bytes;
};

// Smooth runs with noise mixed in, or pure noise, which deflate can only store.
Rows MakeRows(int height, std::size_t rowBytes, bool noise) {
    Rows r{height, rowBytes, Bytes(rowBytes * static_cast<std::size_t>(height))};
    std::mt19937 rng(7);
    for (std::size_t i = 0; i < r.bytes.size(); ++i) {
        r.bytes[i] = static_cast<std::uint8_t>(noise ? rng() : i / 7 + (rng() & 3));
    }
    return r;
}

Bytes Deflate(const Rows& r, int bpp, std::size_t pieceBytes) {
    Bytes out;
    DeflatePngRows(
        r.height, r.rowBytes, bpp, 7,
        [&](int y, std::uint8_t* row) {
            const auto* from = r.bytes.data() + static_cast<std::size_t>(y) * r.rowBytes;
            std::copy(from, from + r.rowBytes, row);
        },
        [&](const std::uint8_t* data, std::size_t size) {
            out.insert(out.end(), data, data + size);
        },
        pieceBytes);
    return out;
}

// Inflates the whole zlib stream (its check included) and undoes the filters as a PNG
// reader does; empty when the stream is not one whole stream of exactly the rows.
Bytes Unfilter(const Bytes& stream, const Rows& r, std::size_t bpp) {
    Bytes raw(static_cast<std::size_t>(r.height) * (r.rowBytes + 1) + 1);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, stream.data(), stream.size()) != Z_OK ||
        size != raw.size() - 1) {
        return {};
    }
    Bytes rows;
    for (int y = 0; y < r.height; ++y) {
        const std::uint8_t* line = raw.data() + static_cast<std::size_t>(y) * (r.rowBytes + 1);
        EXPECT_EQ(line[0], 1) << "row " << y << " is not Sub-filtered";
        const std::size_t start = rows.size();
        for (std::size_t i = 0; i < r.rowBytes; ++i) {
            const std::uint8_t left = i >= bpp ? rows[start + i - bpp] : 0;
            rows.push_back(static_cast<std::uint8_t>(line[1 + i] + left));
        }
    }
    return rows;
}

struct DeflateCase {
    const char* name;
    int height;
    std::size_t rowBytes;
    int bpp;
    std::size_t pieceBytes;
    bool noise;
};

} // namespace

// However the rows are cut into pieces, the pieces join into one zlib stream that gives
// back every row; and the bytes are the same on one thread as on several.
TEST(PngDeflate, PiecesJoinIntoOneStreamThatGivesBackTheRows) {
    const DeflateCase cases[] = {
        {"one row, one piece", 1, 9, 3, kPngPieceBytes, false},
        {"one row per piece", 7, 30, 3, 1, false},
        {"pieces not dividing the rows", 50, 300, 3, 1000, false},
        {"stored blocks of noise", 40, 3000, 3, 20000, true},
        {"palette rows, a byte apart", 33, 5, 1, 40, false},
        {"large pieces", 300, 6000, 3, kPngPieceBytes, false},
    };
    const int threads = WorkerThreads();
    for (const DeflateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Rows rows = MakeRows(c.height, c.rowBytes, c.noise);
        SetWorkerThreads(1);
        const Bytes one = Deflate(rows, c.bpp, c.pieceBytes);
        SetWorkerThreads(3);
        const Bytes several = Deflate(rows, c.bpp, c.pieceBytes);
        EXPECT_EQ(one, several);
        EXPECT_EQ(Unfilter(one, rows, static_cast<std::size_t>(c.bpp)), rows.bytes);
        ASSERT_GE(one.size(), 2u);
        EXPECT_EQ(one[1] >> 6, 3); // the level field of levels 7 to 9
    }
    SetWorkerThreads(threads);
}
