/*
 * Moves metadata between libpng's info structure and ImageMetadata, in both directions. Reading
 * copies colour, text, Exif and physical size out of the info structure, so the result does not
 * depend on libpng's memory. Writing takes two steps: PngTextChunks first builds the png_text
 * array, which points into the metadata, and WritePngMetadata then hands that array and the other
 * blocks to libpng. An ICC profile and the sRGB, gAMA and cHRM values exclude each other on both
 * sides, with the profile taking precedence.
 */
#include "metadata/png_metadata.h"

namespace tonvik {

namespace {

constexpr const char* kXmpKey = "XML:com.adobe.xmp";

// libpng numbers plain tEXt -1, zTXt 0, plain iTXt 1 and compressed iTXt 2; a value outside the
// named cases counts as plain text. CompressionOf is the inverse.
PngText::Kind KindOf(int compression) {
    switch (compression) {
    case PNG_TEXT_COMPRESSION_zTXt:
        return PngText::Kind::CompressedText;
    case PNG_ITXT_COMPRESSION_NONE:
        return PngText::Kind::InternationalText;
    case PNG_ITXT_COMPRESSION_zTXt:
        return PngText::Kind::CompressedInternationalText;
    default:
        return PngText::Kind::Text;
    }
}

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

std::string OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

void ReadTexts(png_structp png, png_infop info, ImageMetadata& m) {
    png_textp text = nullptr;
    const int count = png_get_text(png, info, &text, nullptr);
    for (int i = 0; i < count; ++i) {
        const png_text& t = text[i];
        // libpng's iTXt values are the highest, so one comparison separates them from tEXt and
        // zTXt. The length has to come from the matching field, because libpng keeps an iTXt
        // length in itxt_length and leaves text_length at zero.
        const bool international = t.compression >= PNG_ITXT_COMPRESSION_NONE;
        const std::size_t length = international ? t.itxt_length : t.text_length;
        std::string value = t.text != nullptr ? std::string(t.text, length) : std::string();
        // Only the first non-empty packet becomes `xmp`; a later iTXt chunk under the same keyword
        // stays among the ordinary texts.
        if (international && m.xmp.empty() && OrEmpty(t.key) == kXmpKey) {
            m.xmp = std::move(value);
            continue;
        }
        m.texts.push_back({KindOf(t.compression), OrEmpty(t.key), std::move(value),
                           international ? OrEmpty(t.lang) : "",
                           international ? OrEmpty(t.lang_key) : ""});
    }
}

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
    // The order is x and y of the white point, then of red, green and blue, each times 100000: a
    // white x of 0.3127 is 31270. WritePngMetadata passes them back in the same order.
    png_fixed_point c[8] = {};
    if (png_get_cHRM_fixed(png, info, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]) !=
        0) {
        m.colour.chromaticities = std::vector<std::int32_t>(c, c + 8);
    }
}

} // namespace

ImageMetadata ReadPngMetadata(png_structp png, png_infop info) {
    ImageMetadata m;
    ReadColour(png, info, m);
    ReadTexts(png, info, m);
    png_uint_32 exifLength = 0;
    png_bytep exif = nullptr;
    // The pointer returned belongs to the info structure, so the bytes are copied here.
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
    // The parameters are references because each png_text keeps bare pointers to their characters;
    // a copied string would be gone before libpng reads it.
    auto add = [&chunks](int compression, const std::string& key, const std::string& text,
                         const std::string& lang, const std::string& langKey) {
        png_text t{};
        t.compression = compression;
        t.key = const_cast<char*>(key.c_str()); // libpng copies; it never writes here
        t.text = const_cast<char*>(text.c_str());
        if (compression >= PNG_ITXT_COMPRESSION_NONE) {
            t.itxt_length = text.size();
            t.lang = const_cast<char*>(lang.c_str());
            t.lang_key = const_cast<char*>(langKey.c_str());
        } else {
            t.text_length = text.size();
        }
        chunks.push_back(t);
    };
    // These are static because the returned chunks still point at them after this function ends.
    static const std::string xmpKey = kXmpKey, none;
    if (!metadata.xmp.empty()) {
        add(PNG_ITXT_COMPRESSION_NONE, xmpKey, metadata.xmp, none, none);
    }
    // The loop variable must stay a reference too: the chunks point at the strings inside
    // metadata.texts, so changing that vector before writing would leave them dangling.
    for (const PngText& t : metadata.texts) {
        add(CompressionOf(t.kind), t.key, t.text, t.language, t.translatedKey);
    }
    return chunks;
}

void WritePngMetadata(png_structp png, png_infop info, const ImageMetadata& metadata,
                      std::vector<png_text>& texts) {
    // With benign errors allowed, libpng reports a bad colour chunk as a warning and carries on.
    // The setting is taken back after the colour chunks, so it does not cover the Exif, text and
    // physical size calls.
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
        // The size is checked because the eight values are indexed without a check of their own.
        if (c.chromaticities && c.chromaticities->size() == 8) {
            const std::vector<std::int32_t>& v = *c.chromaticities;
            png_set_cHRM_fixed(png, info, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        }
    }
    png_set_benign_errors(png, 0);
    if (!metadata.exif.empty()) {
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(metadata.exif.size()),
                       const_cast<png_bytep>(metadata.exif.data()));
    }
    if (!texts.empty()) {
        png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
    }
    if (metadata.physical) {
        png_set_pHYs(png, info, metadata.physical->x, metadata.physical->y,
                     metadata.physical->unit);
    }
}

} // namespace tonvik
