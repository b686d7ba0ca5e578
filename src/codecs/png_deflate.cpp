// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/png_deflate.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include <libdeflate.h>

#include "codecs/deflate_scan.h"
#include "system/parallel.h"

namespace tonvik {

namespace {

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

enum class Outcome { Packed, NoMemory, Unjoinable };

// One piece of rows on its way: its filtered rows, then its compressed bytes. Each is
// worked on by one thread; the buffers serve every round.
struct Piece {
    Compressor compressor;
    std::vector<std::uint8_t> line;
    std::vector<std::uint8_t> raw;
    std::vector<std::uint8_t> packed;
    Outcome outcome = Outcome::Packed;
};

// Filter byte 1 (Sub), then each byte less the one `bpp` before it.
void SubFilter(const std::uint8_t* in, std::size_t n, std::size_t bpp, std::uint8_t* out) {
    out[0] = 1;
    const std::size_t head = std::min(bpp, n);
    std::copy(in, in + head, out + 1);
    for (std::size_t i = head; i < n; ++i) {
        out[1 + i] = static_cast<std::uint8_t>(in[i] - in[i - bpp]);
    }
}

// Compresses the piece; unless it is the last of the stream, its last block is made
// not-final and an empty stored block brings it to a byte boundary (a sync flush).
Outcome Compress(Piece& piece, int level, bool last) {
    if (!piece.compressor) {
        piece.compressor.reset(libdeflate_alloc_compressor(level));
        if (!piece.compressor) {
            return Outcome::NoMemory;
        }
    }
    try {
        piece.packed.resize(
            libdeflate_deflate_compress_bound(piece.compressor.get(), piece.raw.size()) + 8);
    } catch (const std::bad_alloc&) {
        return Outcome::NoMemory;
    }
    const std::size_t n =
        libdeflate_deflate_compress(piece.compressor.get(), piece.raw.data(), piece.raw.size(),
                                    piece.packed.data(), piece.packed.size());
    piece.packed.resize(n);
    if (n == 0) {
        return Outcome::Unjoinable;
    }
    if (last) {
        return Outcome::Packed;
    }
    // Walking the piece's blocks finds where its last one starts, and shows that the
    // piece stands for exactly its rows.
    DeflateBlocks blocks;
    if (!ScanDeflate(piece.packed.data(), n, blocks) || blocks.outBytes != piece.raw.size()) {
        return Outcome::Unjoinable;
    }
    const std::size_t start = blocks.lastStart, end = blocks.end;
    piece.packed[start / 8] &= static_cast<std::uint8_t>(~(1U << (start % 8)));
    // Three zero bits (not final, stored), zeros to the byte boundary, LEN 0, NLEN ~0;
    // the bound left room for them.
    const std::size_t aligned = (end + 3 + 7) / 8;
    piece.packed.resize(aligned + 4, 0);
    piece.packed[aligned + 2] = 0xFF;
    piece.packed[aligned + 3] = 0xFF;
    return Outcome::Packed;
}

std::uint8_t LevelFlags(int level) {
    return level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
}

} // namespace

void DeflatePngRows(int height, std::size_t rowBytes, int bytesPerPixel, int level,
                    const PngRowSource& row, const PngStreamSink& sink, std::size_t pieceBytes) {
    const std::size_t filtered = rowBytes + 1;
    const int rowsPerPiece = static_cast<int>(
        std::max<std::size_t>(1, std::min<std::size_t>(pieceBytes / filtered, height)));
    const int pieces = (height + rowsPerPiece - 1) / rowsPerPiece;
    const int slots = std::max(1, std::min(WorkerThreads(), pieces));
    std::vector<Piece> round(static_cast<std::size_t>(slots));

    // zlib header: deflate, 32 KB window, the level's flags, the check bits.
    unsigned header = 0x7800U | (unsigned{LevelFlags(level)} << 6);
    header += 31 - header % 31;
    const std::uint8_t head[2] = {static_cast<std::uint8_t>(header >> 8),
                                  static_cast<std::uint8_t>(header)};
    sink(head, 2);

    std::uint32_t adler = 1;
    const std::size_t bpp = static_cast<std::size_t>(std::max(1, bytesPerPixel));
    for (int first = 0; first < pieces; first += slots) {
        const int count = std::min(slots, pieces - first);
        ParallelFor(count, 1, [&](int begin, int end) {
            for (int i = begin; i < end; ++i) {
                Piece& piece = round[static_cast<std::size_t>(i)];
                const int y0 = (first + i) * rowsPerPiece;
                const int y1 = std::min(height, y0 + rowsPerPiece);
                try {
                    piece.line.resize(rowBytes);
                    piece.raw.resize(static_cast<std::size_t>(y1 - y0) * filtered);
                } catch (const std::bad_alloc&) {
                    piece.outcome = Outcome::NoMemory;
                    continue;
                }
                for (int y = y0; y < y1; ++y) {
                    row(y, piece.line.data());
                    SubFilter(piece.line.data(), rowBytes, bpp,
                              piece.raw.data() + static_cast<std::size_t>(y - y0) * filtered);
                }
                piece.outcome = Compress(piece, level, first + i == pieces - 1);
            }
        });
        for (int i = 0; i < count; ++i) {
            Piece& piece = round[static_cast<std::size_t>(i)];
            if (piece.outcome == Outcome::NoMemory) {
                throw std::bad_alloc();
            }
            if (piece.outcome == Outcome::Unjoinable) {
                throw std::logic_error("a compressed piece of the image data could not be joined");
            }
            adler = libdeflate_adler32(adler, piece.raw.data(), piece.raw.size());
            sink(piece.packed.data(), piece.packed.size());
        }
    }
    const std::uint8_t tail[4] = {
        static_cast<std::uint8_t>(adler >> 24), static_cast<std::uint8_t>(adler >> 16),
        static_cast<std::uint8_t>(adler >> 8), static_cast<std::uint8_t>(adler)};
    sink(tail, 4);
}

} // namespace tonvik
