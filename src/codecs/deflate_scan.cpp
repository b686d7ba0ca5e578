// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/deflate_scan.h"

#include <array>
#include <bit>
#include <cstring>

namespace tonvik {

namespace {

// Measures a raw deflate stream without inflating it. ScanDeflate goes from block to block: a
// stored block is jumped over, while for a compressed one FixedCodes or DynamicCodes builds two
// Huffman tables and ScanCodes reads symbols up to the end-of-block code. All of them draw on one
// BitReader, whose Peek, Take and Drop do not refill, so Fill must come first whenever too few
// bits may be at hand. The running output count is shared by all blocks, because a distance may
// reach back into an earlier one.
constexpr int kMaxBits = 15;
constexpr int kFastBits = 10; // codes up to this long are found with one look-up

// The bits of the stream, first bit lowest. Past the end it reads zeros; Position() then
// passes the end, which the caller checks.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // At least 56 bits at hand afterwards.
    void Fill() {
        if (next_ + 8 <= size_) {
            std::uint64_t word;
            std::memcpy(&word, data_ + next_, 8);
            if constexpr (std::endian::native == std::endian::big) {
                word = __builtin_bswap64(word);
            }
            // The word may bring more bits than are counted. With 10 bits held, 6 bytes are taken
            // and the count becomes 10 | 56 = 58; the bits above that stay in the buffer, and the
            // next Fill ORs the same values over them.
            buffer_ |= word << count_;
            next_ += static_cast<std::size_t>(63 - count_) >> 3;
            count_ |= 56;
            return;
        }
        while (count_ <= 56) {
            const std::uint64_t byte = next_ < size_ ? data_[next_] : 0;
            // Advances past the end too, so that Position() shows how far the reading overran.
            ++next_;
            buffer_ |= byte << count_;
            count_ += 8;
        }
    }
    // Whether far more zeros past the end were taken than any stream ends with.
    bool WellPastEnd() const { return next_ > size_ + 16; }
    int Available() const { return count_; }
    unsigned Peek(int n) const { return static_cast<unsigned>(buffer_ & ((1ULL << n) - 1)); }
    void Drop(int n) {
        buffer_ >>= n;
        count_ -= n;
    }
    unsigned Take(int n) {
        const unsigned v = Peek(n);
        Drop(n);
        return v;
    }
    std::size_t Position() const { return next_ * 8 - count_; }
    // Goes on at byte `at` (whole bytes only).
    void JumpTo(std::size_t at) {
        next_ = at;
        // Must be cleared along with the count: Fill ORs into the buffer, so old bits would spoil
        // the new ones.
        buffer_ = 0;
        count_ = 0;
    }
    std::size_t Size() const { return size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
    std::uint64_t buffer_ = 0;
    int count_ = 0;
};

// A canonical Huffman code: short codes in a table indexed by the next kFastBits bits
// (symbol << 4 | length, 0 where the code is longer), long ones counted out bit by bit.
struct Huffman {
    std::array<std::uint16_t, 1U << kFastBits> fast{};
    std::array<std::uint16_t, kMaxBits + 1> count{};
    // Symbols sorted by code length, then by value; Decode's long path indexes it.
    std::array<std::uint16_t, 288> symbol{};
};

// Codes are numbered with their first bit highest, while the reader holds the first bit lowest:
// 011 of length 3 is looked up as 110.
unsigned Reverse(unsigned code, int length) {
    unsigned r = 0;
    for (int i = 0; i < length; ++i) {
        r = (r << 1) | ((code >> i) & 1U);
    }
    return r;
}

// False for lengths that over-subscribe the code; an incomplete code is fine here (a
// symbol it lacks fails when it is read).
bool Build(Huffman& h, const std::uint8_t* lengths, int n) {
    h.count.fill(0);
    for (int s = 0; s < n; ++s) {
        ++h.count[lengths[s]];
    }
    // Length 0 marks a symbol without a code; counting it would shift the first codes given out
    // below.
    h.count[0] = 0;
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        // Codes still free at this length. Three codes of length 1 give 2 - 3 = -1, which is
        // over-subscribed.
        left = 2 * left - h.count[len];
        if (left < 0) {
            return false;
        }
    }
    std::array<std::uint16_t, kMaxBits + 2> offset{};
    std::array<unsigned, kMaxBits + 1> next{};
    unsigned code = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        offset[len + 1] = static_cast<std::uint16_t>(offset[len] + h.count[len]);
        // First code of each length: lengths 1, 2, 2 give the codes 0, 10 and 11.
        code = (code + h.count[len - 1]) << 1;
        next[len] = code;
    }
    h.fast.fill(0);
    for (int s = 0; s < n; ++s) {
        const int len = lengths[s];
        if (len == 0) {
            continue;
        }
        h.symbol[offset[len]++] = static_cast<std::uint16_t>(s);
        const unsigned c = next[len]++;
        if (len <= kFastBits) {
            const auto entry = static_cast<std::uint16_t>((s << 4) | len);
            // Fills every index whose low `len` bits are the code, whatever follows them: a 3-bit
            // code takes 128 of the 1024 entries.
            for (unsigned i = Reverse(c, len); i < h.fast.size(); i += 1U << len) {
                h.fast[i] = entry;
            }
        }
    }
    return true;
}

// The next symbol, or -1 when the bits form no code. Needs kMaxBits bits at hand.
[[gnu::always_inline]] inline int Decode(BitReader& bits, const Huffman& h) {
    const unsigned entry = h.fast[bits.Peek(kFastBits)];
    if (entry != 0) {
        bits.Drop(static_cast<int>(entry & 15U));
        return static_cast<int>(entry >> 4);
    }
    const unsigned v = bits.Peek(kMaxBits);
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        code |= static_cast<int>((v >> (len - 1)) & 1U);
        const int count = h.count[len];
        // Codes of one length are consecutive from `first`, and `index` counts the symbols with
        // shorter codes. With lengths 1, 2, 2 and the bits 11, the second round has code 3, first
        // 2 and index 1, so it returns symbol[2].
        if (code - count < first) {
            bits.Drop(len);
            return h.symbol[index + code - first];
        }
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return -1;
}

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The codes of one compressed block, counted up to its end-of-block code.
bool ScanCodes(BitReader& bits, const Huffman& literals, const Huffman& distances,
               std::size_t& out) {
    for (;;) {
        // A length and a distance with their extra bits take at most 48 bits.
        if (bits.Available() < 48) {
            // The 48 bits are 15 + 5 for a length and 15 + 13 for a distance. The check after the
            // refill also ends the loop on a cut stream, whose endless zeros could otherwise
            // decode as literals for ever.
            bits.Fill();
            if (bits.WellPastEnd()) {
                return false;
            }
        }
        int symbol = Decode(bits, literals);
        // One test sorts out literals and the -1 of a failed Decode from the rest.
        if (symbol < 256) {
            if (symbol < 0) {
                return false;
            }
            ++out;
            continue;
        }
        if (symbol == 256) {
            return true;
        }
        symbol -= 257;
        // The fixed code also has symbols 286 and 287, which stand for no length.
        if (symbol >= 29) {
            return false;
        }
        // Symbol 266 becomes index 9: base 13 and one extra bit, so a length of 13 or 14.
        const std::size_t length = kLengthBase[symbol] + bits.Take(kLengthExtra[symbol]);
        const int d = Decode(bits, distances);
        if (d < 0 || d >= 30) {
            return false;
        }
        const std::size_t distance = kDistanceBase[d] + bits.Take(kDistanceExtra[d]);
        // Equal is allowed: it reaches the very first byte of the output.
        if (distance > out) {
            return false;
        }
        out += length;
    }
}

bool FixedCodes(Huffman& literals, Huffman& distances) {
    std::array<std::uint8_t, 288> lengths{};
    for (int s = 0; s < 288; ++s) {
        lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    }
    std::array<std::uint8_t, 30> five{};
    five.fill(5);
    // Thirty of the 32 five-bit codes are given out; the other two make Decode return -1.
    return Build(literals, lengths.data(), 288) && Build(distances, five.data(), 30);
}

bool DynamicCodes(BitReader& bits, Huffman& literals, Huffman& distances) {
    static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                11, 4,  12, 3, 13, 2, 14, 1, 15};
    bits.Fill();
    const int nLiterals = static_cast<int>(bits.Take(5)) + 257;
    const int nDistances = static_cast<int>(bits.Take(5)) + 1;
    const int nLengthCodes = static_cast<int>(bits.Take(4)) + 4;
    // Five bits can announce up to 288 literals and 32 distances, more than `lengths` below has
    // room for.
    if (nLiterals > 286 || nDistances > 30) {
        return false;
    }
    std::array<std::uint8_t, 19> lengthCodeLengths{};
    for (int i = 0; i < nLengthCodes; ++i) {
        bits.Fill();
        lengthCodeLengths[kOrder[i]] = static_cast<std::uint8_t>(bits.Take(3));
    }
    Huffman lengthCode;
    if (!Build(lengthCode, lengthCodeLengths.data(), 19)) {
        return false;
    }
    // Both sets of lengths are read as one run, since a repeat may cross from the literals into
    // the distances.
    std::array<std::uint8_t, 286 + 30> lengths{};
    const int total = nLiterals + nDistances;
    for (int i = 0; i < total;) {
        bits.Fill();
        const int symbol = Decode(bits, lengthCode);
        if (symbol < 0) {
            return false;
        }
        if (symbol < 16) {
            lengths[i++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t value = 0;
        int repeat = 0;
        if (symbol == 16) {
            if (i == 0) {
                return false;
            }
            value = lengths[i - 1];
            repeat = 3 + static_cast<int>(bits.Take(2));
        } else if (symbol == 17) {
            repeat = 3 + static_cast<int>(bits.Take(3));
        } else {
            repeat = 11 + static_cast<int>(bits.Take(7));
        }
        // Checked before the copy, which keeps the writes inside `lengths`.
        if (i + repeat > total) {
            return false;
        }
        while (repeat-- > 0) {
            lengths[i++] = value;
        }
    }
    // Without a code for symbol 256, ScanCodes could never reach the end of the block.
    return lengths[256] != 0 && Build(literals, lengths.data(), nLiterals) &&
           Build(distances, lengths.data() + nLiterals, nDistances);
}

} // namespace

bool ScanDeflate(const std::uint8_t* data, std::size_t size, DeflateBlocks& blocks) {
    BitReader bits(data, size);
    Huffman literals, distances;
    blocks = {};
    for (bool final = false; !final;) {
        // Overwritten at each block, so the final block's start is what remains.
        blocks.lastStart = bits.Position();
        bits.Fill();
        final = bits.Take(1) != 0;
        const unsigned type = bits.Take(2);
        if (type == 0) {
            // A stored block's length starts at the next whole byte. The 3 header bits, up to 7
            // skipped and 32 for the two length fields fit in the 56 bits of one Fill.
            bits.Drop(static_cast<int>((8 - bits.Position() % 8) % 8));
            const std::size_t at = bits.Position() / 8;
            const unsigned length = bits.Take(16);
            const unsigned check = bits.Take(16);
            if ((length ^ check) != 0xFFFFU || at + 4 + length > size) {
                return false;
            }
            // The buffer may already hold bytes of the stored data, so reading restarts behind
            // them.
            bits.JumpTo(at + 4 + length);
            blocks.outBytes += length;
        } else if (type == 3 ||
                   !(type == 1 ? FixedCodes(literals, distances)
                               : DynamicCodes(bits, literals, distances)) ||
                   !ScanCodes(bits, literals, distances, blocks.outBytes)) {
            return false;
        }
        // Zeros supplied past the end can happen to complete a block; it is refused here.
        if (bits.Position() > size * 8) {
            return false;
        }
    }
    blocks.end = bits.Position();
    return true;
}

} // namespace tonvik
