// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "metadata/png_text.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace tonvik {

namespace {

constexpr std::string_view kXmpKey = "XML:com.adobe.xmp";
constexpr std::size_t kMaxKeyword = 79;

// The next field up to a zero byte, and `at` moved past it; false when there is none.
bool Field(const std::uint8_t* data, std::size_t size, std::size_t& at, std::string& out) {
    // Add relies on `at` never passing `size`, since it subtracts the two. For the eleven bytes of
    // "Title", a zero byte and "Hello", the field is "Title" and `at` becomes 6; a zero in the
    // last byte leaves `at` equal to `size`.
    if (at >= size) {
        return false; // nothing left, also no data at all (which may then be null)
    }
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data + at, 0, size - at));
    if (end == nullptr) {
        return false;
    }
    out.assign(reinterpret_cast<const char*>(data + at), end - (data + at));
    at = static_cast<std::size_t>(end - data) + 1;
    return true;
}

// Inflates at most `limit` bytes; false when the data is damaged or inflates to more.
bool Inflate(const std::uint8_t* data, std::size_t size, std::size_t limit, std::string& out,
             bool& tooLarge) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return false;
    }
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    int status = Z_OK;
    char piece[64 * 1024];
    // Output arrives in pieces of at most 64 KiB, and each is measured before it is appended, so
    // `out` never grows past `limit`. Data that stops early makes inflate report that it can get
    // no further, which ends the loop without Z_STREAM_END.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(piece);
        z.avail_out = sizeof piece;
        status = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = sizeof piece - z.avail_out;
        if (out.size() + got > limit) {
            tooLarge = true;
            break;
        }
        out.append(piece, got);
        if (status == Z_BUF_ERROR && z.avail_in == 0) {
            break; // the data stops before its end
        }
    }
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Printable Latin-1 without the space (32) and the no-break space (160); MendPngKeyword treats the
// ordinary space separately.
bool IsKeywordCharacter(unsigned char c) {
    return (c > 32 && c <= 126) || c >= 161;
}

} // namespace

void PngTextsRead::Add(std::string_view type, const std::uint8_t* data, std::size_t size) {
    // Once the limit has been hit, later chunks are ignored altogether and do not count in
    // `leftOut`.
    if (overLimit) {
        return;
    }
    // This comes before any parsing, so beyond the maximum even a malformed chunk or an XMP packet
    // counts as left out.
    if (texts.size() >= kMaxPngTexts) {
        ++leftOut;
        return;
    }
    PngText t;
    std::size_t at = 0;
    if (!Field(data, size, at, t.key)) {
        return;
    }
    bool compressed = type == "zTXt";
    if (type == "iTXt") {
        // After the keyword an iTXt chunk has a compression flag and a method byte, and the only
        // method PNG defines is 0. The method is checked even when the flag says the text is not
        // compressed.
        if (size - at < 2 || data[at + 1] != 0) {
            return;
        }
        compressed = data[at] != 0;
        at += 2;
        if (!Field(data, size, at, t.language) || !Field(data, size, at, t.translatedKey)) {
            return;
        }
        t.kind = compressed ? PngText::Kind::CompressedInternationalText
                            : PngText::Kind::InternationalText;
    } else if (compressed) {
        // A zTXt chunk has just the method byte here; the increment moves `at` on to the
        // compressed data.
        if (at >= size || data[at++] != 0) {
            return;
        }
        t.kind = PngText::Kind::CompressedText;
    }
    // `bytes` can pass the maximum, because keywords and language fields are added below without
    // being held against `room`. The comparison keeps the unsigned subtraction from wrapping to a
    // huge allowance.
    const std::size_t room = bytes < kMaxMetadataBytes ? kMaxMetadataBytes - bytes : 0;
    if (compressed) {
        if (!Inflate(data + at, size - at, room, t.text, overLimit)) {
            return;
        }
    } else if (size - at > room) {
        overLimit = true;
        return;
    } else {
        t.text.assign(reinterpret_cast<const char*>(data + at), size - at);
    }
    bytes += t.key.size() + t.text.size() + t.language.size() + t.translatedKey.size();
    // An XMP packet counts towards `bytes` like other text but takes no place in `texts`.
    if (type == "iTXt" && xmp.empty() && t.key == kXmpKey) {
        xmp = std::move(t.text);
    } else {
        texts.push_back(std::move(t));
    }
}

// A character that is dropped leaves no gap, so a tab between "a" and "b" gives "ab", while "  My
// key " becomes "My key".
std::string MendPngKeyword(std::string_view key) {
    std::string out;
    for (const char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (IsKeywordCharacter(u)) {
            out += c;
        } else if (u == ' ' && !out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    if (out.size() > kMaxKeyword) {
        out.resize(kMaxKeyword);
    }
    // This has to follow the cut to 79 characters, which may itself end on a space.
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

std::string CheckPngKeywords(std::vector<PngText>& texts) {
    std::size_t mended = 0, dropped = 0;
    for (PngText& t : texts) {
        std::string key = MendPngKeyword(t.key);
        // A chunk counts as either mended or dropped, not both. The comparison needs the old
        // keyword, so it comes before the move below.
        mended += !key.empty() && key != t.key;
        dropped += key.empty();
        t.key = std::move(key);
    }
    std::erase_if(texts, [](const PngText& t) { return t.key.empty(); });
    // With one keyword mended and two chunks dropped this reads "1 PNG text keyword that PNG does
    // not allow was mended; 2 PNG text chunks without a usable keyword were left out".
    std::string sentence;
    if (mended > 0) {
        sentence = Count(mended, "PNG text keyword", "PNG text keywords") +
                   " that PNG does not allow " + (mended == 1 ? "was" : "were") + " mended";
    }
    if (dropped > 0) {
        sentence += (sentence.empty() ? "" : "; ") +
                    Count(dropped, "PNG text chunk", "PNG text chunks") +
                    " without a usable keyword " + (dropped == 1 ? "was" : "were") + " left out";
    }
    return sentence;
}

} // namespace tonvik
