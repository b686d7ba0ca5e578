// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/png_metadata.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "metadata/pixel_density.h"

namespace tonvik {

namespace {

// Moves everything a PNG carries besides its pixels between libpng's structures and an
// ImageMetadata. On reading, text chunks are diverted through a callback into a PngTextsRead,
// which is merged at the end with the colour, Exif and density chunks the info structure holds. On
// writing, the texts are first gathered into a vector of png_text, and that vector is then handed
// to the library together with the other chunks. The split matters because gathering allocates and
// may throw, while the setting step runs where the library may jump out.
constexpr const char* kXmpKey = "XML:com.adobe.xmp";

// True for an empty text too. The cast matters where char is signed: byte 0xE9 would be -23 there
// and pass as less than 0x80.
bool IsPlainAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Goes from lead byte to lead byte, each giving the length of its sequence. For C3 A9, 0xC3 >> 5
// is 6, so n is 2, and 0xA9 >> 6 is 2, a continuation byte. A lone E9 at the end of a text asks
// for three bytes, runs past the end and gives false.
bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        if (n == 0 || i + n > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) {
                return false;
            }
        }
        i += n;
    }
    return true;
}

// Text leaves the switch by break, so it shares the final return with a value outside the
// enumeration.
int CompressionOf(PngText::Kind kind) {
    switch (kind) {
    case PngText::Kind::CompressedText:
        return PNG_TEXT_COMPRESSION_zTXt;
    case PngText::Kind::InternationalText:
        return PNG_ITXT_COMPRESSION_NONE;
    case PngText::Kind::CompressedInternationalText:
        return PNG_ITXT_COMPRESSION_zTXt;
    case PngText::Kind::Text:
        break;
    }
    return PNG_TEXT_COMPRESSION_NONE;
}

// The library's handler for chunks it is told to leave to us: the text chunks go to the
// PngTextsRead; other chunks it does not know are dropped as it would drop them, and a
// critical one stays its error. Nothing may throw into the library.
int OnUnknownChunk(png_structp png, png_unknown_chunkp chunk) {
    const std::string_view type(reinterpret_cast<const char*>(chunk->name), 4);
    if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
        try {
            // The pointer is the one KeepPngTextChunks registered, so that object must live until
            // the last chunk has been read, those after the picture data included.
            static_cast<PngTextsRead*>(png_get_user_chunk_ptr(png))
                ->Add(type, chunk->data, chunk->size);
        } catch (...) {
            static_cast<PngTextsRead*>(png_get_user_chunk_ptr(png))->overLimit = true;
        }
        return 1;
    }
    // Bit 0x20 of the first letter marks an ancillary chunk: 1 tells the library it is dealt with,
    // 0 leaves a critical one to the library.
    return (chunk->name[0] & 0x20) != 0 ? 1 : 0;
}

// An embedded profile excludes the other colour fields; an empty one counts as absent. Gamma and
// chromaticities stay in libpng's fixed point, 100000 times the value, so 0.45455 is 45455 and no
// rounding creeps in.
void ReadColour(png_structp png, png_infop info, ImageMetadata& m) {
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length) != 0 && length > 0) {
        m.icc.assign(profile, profile + length);
        return; // the profile says it all; libpng may derive gAMA and cHRM from it
    }
    int intent = 0;
    if (png_get_sRGB(png, info, &intent) != 0) {
        m.colour.srgbIntent = intent;
    }
    png_fixed_point gamma = 0;
    if (png_get_gAMA_fixed(png, info, &gamma) != 0) {
        m.colour.gamma = gamma;
    }
    png_fixed_point c[8] = {};
    if (png_get_cHRM_fixed(png, info, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]) !=
        0) {
        m.colour.chromaticities = std::vector<std::int32_t>(c, c + 8);
    }
}

} // namespace

void KeepPngTextChunks(png_structp png, PngTextsRead* texts) {
    // Each name takes five bytes, four letters and a NUL; the literal's own terminator serves the
    // last. The count passed below must match the list.
    static const png_byte kChunks[] = "tEXt\0zTXt\0iTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, kChunks, 3);
    png_set_read_user_chunk_fn(png, texts, OnUnknownChunk);
}

ImageMetadata ReadPngMetadata(png_structp png, png_infop info, PngTextsRead&& texts) {
    ImageMetadata m;
    ReadColour(png, info, m);
    m.texts = std::move(texts.texts);
    m.xmp = std::move(texts.xmp);
    m.overLimit = texts.overLimit;
    if (texts.leftOut > 0) {
        m.readWarning = std::to_string(texts.leftOut) + " PNG text chunks beyond the first " +
                        std::to_string(kMaxPngTexts) + " were left out";
    }
    png_uint_32 exifLength = 0;
    png_bytep exif = nullptr;
    // The info structure owns these bytes and is destroyed after the read, hence the copy.
    if (png_get_eXIf_1(png, info, &exifLength, &exif) != 0 && exifLength > 0) {
        m.exif.assign(exif, exif + exifLength);
    }
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit) != 0) {
        m.physical = PngPhysical{x, y, unit};
    }
    return m;
}

std::vector<png_text> PngTextChunks(const ImageMetadata& metadata) {
    std::vector<png_text> chunks;
    // Stores pointers, not copies, so each string passed must outlive the returned vector; a
    // temporary would leave them dangling.
    auto add = [&chunks](int compression, const std::string& key, const std::string& text,
                         const std::string& lang, const std::string& langKey) {
        png_text t{};
        t.compression = compression;
        t.key = const_cast<char*>(key.c_str()); // libpng copies; it never writes here
        t.text = const_cast<char*>(text.c_str());
        // libpng numbers the two iTXt kinds above tEXt and zTXt, so one comparison tells which
        // length field applies and whether there is a language.
        if (compression >= PNG_ITXT_COMPRESSION_NONE) {
            t.itxt_length = text.size();
            t.lang = const_cast<char*>(lang.c_str());
            t.lang_key = const_cast<char*>(langKey.c_str());
        } else {
            t.text_length = text.size();
        }
        chunks.push_back(t);
    };
    // Static because the returned entries point into these strings after the function has ended.
    static const std::string xmpKey = kXmpKey, commentKey = "Comment", none;
    if (!metadata.xmp.empty()) {
        add(PNG_ITXT_COMPRESSION_NONE, xmpKey, metadata.xmp, none, none);
    }
    for (const PngText& t : metadata.texts) {
        if (!MendPngKeyword(t.key).empty()) { // the library refuses the file for less
            add(CompressionOf(t.kind), t.key, t.text, t.language, t.translatedKey);
        }
    }
    for (const std::string& comment : metadata.comments) {
        // tEXt holds Latin-1; a comment in UTF-8 beyond ASCII goes to iTXt.
        if (comment.find('\0') == std::string::npos) {
            // Only valid UTF-8 with a byte beyond ASCII becomes iTXt: C3 A9 does, while a lone E9
            // is not UTF-8 and goes to tEXt as Latin-1.
            add(IsPlainAscii(comment) || !IsUtf8(comment) ? PNG_TEXT_COMPRESSION_NONE
                                                          : PNG_ITXT_COMPRESSION_NONE,
                commentKey, comment, none, none);
        }
    }
    return chunks;
}

void WritePngMetadata(png_structp png, png_infop info, const ImageMetadata& metadata,
                      std::vector<png_text>& texts) {
    // From here a benign error is only a warning, so a bad colour chunk does not jump out of the
    // write. It is switched back after the colour chunks, and the later chunks get the strict
    // handling.
    png_set_benign_errors(png, 1);
    if (!metadata.icc.empty()) {
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, metadata.icc.data(),
                     static_cast<png_uint_32>(metadata.icc.size()));
    } else {
        const PngColour& c = metadata.colour;
        if (c.srgbIntent) {
            png_set_sRGB(png, info, *c.srgbIntent);
        }
        if (c.gamma) {
            png_set_gAMA_fixed(png, info, *c.gamma);
        }
        // The eight values are indexed directly below, in the order ReadColour stored them: x and
        // y of white, red, green and blue.
        if (c.chromaticities && c.chromaticities->size() == 8) {
            const std::vector<std::int32_t>& v = *c.chromaticities;
            png_set_cHRM_fixed(png, info, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        }
    }
    png_set_benign_errors(png, 0);
    if (png_get_valid(png, info, PNG_INFO_iCCP) != 0) {
        // A profile the library knows as sRGB's also marks the sRGB chunk, and writing the
        // profile beside it would be an error: the profile's own bytes are what we keep.
        png_set_invalid(png, info, PNG_INFO_sRGB);
    }
    if (!metadata.exif.empty()) {
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(metadata.exif.size()),
                       const_cast<png_bytep>(metadata.exif.data()));
    }
    if (!texts.empty()) {
        png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
    }
    // A pHYs chunk that was read goes back with its own numbers and unit; the density is converted
    // only when there is none. With neither, no chunk is written.
    const std::optional<PngPhysical> physical =
        metadata.physical  ? metadata.physical
        : metadata.density ? std::optional(PhysicalFromDensity(*metadata.density))
                           : std::nullopt;
    if (physical) {
        png_set_pHYs(png, info, physical->x, physical->y, physical->unit);
    }
}

} // namespace tonvik
