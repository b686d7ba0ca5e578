// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/deflate_scan.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace tonvik;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Data(std::size_t size, bool noise) {
    Bytes b(size);
    std::mt19937 rng(11);
    for (std::size_t i = 0; i < size; ++i) {
        b[i] = static_cast<std::uint8_t>(noise ? rng() : (i / 9) % 7 + (rng() & 1));
    }
    return b;
}

// A raw deflate stream made by zlib, flushed (an empty stored block) every `flushEvery`
// bytes of input when that is not 0.
Bytes Compress(const Bytes& in, int level, int strategy, std::size_t flushEvery) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
    Bytes out(deflateBound(&z, in.size()) + 64 + in.size() / 8);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    std::size_t done = 0;
    do {
        const std::size_t part =
            flushEvery == 0 ? in.size() - done : std::min(flushEvery, in.size() - done);
        z.next_in = const_cast<std::uint8_t*>(in.data() + done);
        z.avail_in = static_cast<uInt>(part);
        done += part;
        deflate(&z, done == in.size() ? Z_FINISH : Z_SYNC_FLUSH);
    } while (done < in.size());
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// What inflating block by block says: the last block's first bit and the bit after it,
// and the bytes the stream stands for.
DeflateBlocks Inflated(const Bytes& stream) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    Bytes out(1 << 20);
    z.next_in = const_cast<std::uint8_t*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    DeflateBlocks b;
    constexpr int kAtBoundary = 128, kLastBlock = 64;
    for (bool found = false; !found;) {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        const int result = inflate(&z, Z_BLOCK);
        EXPECT_TRUE(result == Z_OK || result == Z_STREAM_END) << result;
        if ((z.data_type & kAtBoundary) == 0) {
            continue;
        }
        const std::size_t bit = (stream.size() - z.avail_in) * 8 - (z.data_type & 7);
        found = (z.data_type & kLastBlock) != 0;
        (found ? b.end : b.lastStart) = bit;
    }
    b.outBytes = z.total_out;
    inflateEnd(&z);
    return b;
}

} // namespace

// Walking the codes finds the blocks where inflating them does, whatever kinds of block
// the stream holds: stored, fixed and dynamic codes, flushes between them.
TEST(DeflateScan, FindsTheLastBlockWhereInflatingDoes) {
    struct Case {
        const char* name;
        std::size_t size;
        bool noise;
        int level, strategy;
        std::size_t flushEvery;
    };
    const Case cases[] = {
        {"nothing", 0, false, 6, Z_DEFAULT_STRATEGY, 0},
        {"one byte, fixed codes", 1, false, 6, Z_DEFAULT_STRATEGY, 0},
        {"dynamic codes, many blocks", 400000, false, 9, Z_DEFAULT_STRATEGY, 0},
        {"fixed codes only", 50000, false, 6, Z_FIXED, 0},
        {"literals only", 50000, false, 6, Z_HUFFMAN_ONLY, 0},
        {"stored blocks of noise", 100000, true, 6, Z_DEFAULT_STRATEGY, 0},
        {"level 0, stored", 70000, false, 0, Z_DEFAULT_STRATEGY, 0},
        {"flushed every 3000 bytes", 40000, false, 6, Z_DEFAULT_STRATEGY, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = Compress(Data(c.size, c.noise), c.level, c.strategy, c.flushEvery);
        const DeflateBlocks expected = Inflated(stream);
        DeflateBlocks found;
        ASSERT_TRUE(ScanDeflate(stream.data(), stream.size(), found));
        EXPECT_EQ(found.lastStart, expected.lastStart);
        EXPECT_EQ(found.end, expected.end);
        EXPECT_EQ(found.outBytes, c.size);
    }
}

// A stream cut short, or with a block type no stream has, is not taken for a whole one.
TEST(DeflateScan, RefusesBrokenStreams) {
    for (bool noise : {false, true}) {
        SCOPED_TRACE(noise ? "stored" : "dynamic");
        const Bytes stream = Compress(Data(30000, noise), 6, Z_DEFAULT_STRATEGY, 0);
        DeflateBlocks blocks;
        for (std::size_t cut : {std::size_t{1}, stream.size() / 2, stream.size() - 1}) {
            EXPECT_FALSE(ScanDeflate(stream.data(), cut, blocks)) << cut;
        }
        Bytes reserved = stream;
        reserved[0] |= 6; // block type 3
        EXPECT_FALSE(ScanDeflate(reserved.data(), reserved.size(), blocks));
    }
}
