// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>

#include "codecs/decode_errors.h"
#include "codecs/png_codec.h"
#include "codecs/png_metadata.h"
#include "codecs/png_support.h"
#include "core/errors.h"
#include "core/limits.h"
#include "files/mapped_file.h"

namespace tonvik {

namespace {

constexpr const char* kKind = "PNG file";

// Deflate cannot expand data more than 1032 times; a picture that claims more bytes than
// that is refused before anything is allocated for it.
constexpr std::uint64_t kMaxInflation = 1032;
constexpr png_uint_32 kMaxEdge = 1U << 28;
constexpr png_uint_32 kMaxCachedChunks = 128;
constexpr png_alloc_size_t kMaxChunkBytes = 8U << 20;

// The library takes the compressed picture data in pieces of this size, and the file is
// read a window of kWindowBytes at a time (see FileBytes): a mapped file's pages are never
// held beside the bitmap being filled.
constexpr png_size_t kDataPieceBytes = 256 * 1024;
constexpr std::size_t kWindowBytes = 1 << 20;

struct ReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngMessage message;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    PngTextsRead* texts = nullptr; // the metadata's text chunks, when it is wanted
    // The bytes of the file from windowStart on, windowSize of them.
    const std::uint8_t* window = nullptr;
    std::size_t windowStart = 0;
    std::size_t windowSize = 0;
    std::vector<std::uint8_t>* windowBuffer = nullptr;
    std::size_t nextChunk = 8; // where the chunk after the one being read starts
};

// The library reads a chunk's header, then makes and clears room for all the data the
// chunk claims before it reads any (only picture data comes in pieces): a few bytes that
// claim 2 GB would cost 2 GB and seconds. A chunk the file cannot hold is refused at its
// header instead, with the message its read would end with.
void CheckChunkHeader(png_structp png, ReadState& s, const png_byte* header) {
    const std::uint64_t length = png_get_uint_32(header);
    const std::uint64_t end = s.nextChunk + 12 + length; // header, data and CRC
    if (end > s.size && std::memcmp(header + 4, "IDAT", 4) != 0) {
        png_error(png, "the file ends too early");
    }
    s.nextChunk = static_cast<std::size_t>(std::min<std::uint64_t>(end, s.size));
}

// Owns no C++ objects: it runs under the library's jump points (see png_support.h).
void ReadFromFile(png_structp png, png_bytep out, std::size_t n) {
    auto* s = static_cast<ReadState*>(png_get_io_ptr(png));
    if (n > s->size - s->pos) {
        png_error(png, "the file ends too early");
    }
    const png_bytep start = out;
    const bool header = s->pos == s->nextChunk && n >= 8;
    while (n > 0) {
        if (s->pos < s->windowStart || s->pos >= s->windowStart + s->windowSize) {
            s->windowStart = s->pos;
            s->windowSize = std::min(kWindowBytes, s->size - s->pos);
            s->window = FileBytes(s->data + s->pos, s->windowSize, *s->windowBuffer);
        }
        const std::size_t at = s->pos - s->windowStart;
        const std::size_t part = std::min(n, s->windowSize - at);
        std::memcpy(out, s->window + at, part);
        out += part;
        n -= part;
        s->pos += part;
    }
    if (header) {
        CheckChunkHeader(png, *s, start);
    }
}

// What the library is asked to do to the rows, and what they look like afterwards.
struct Plan {
    PixelFormat format = PixelFormat::pf24bit;
    bool expand = false;     // palette to colour, low grey depths to 8 bits, tRNS to alpha
    bool expandGrey = false; // only grey of 1, 2 or 4 bits to 8
    bool greyToRgb = false;
    bool addAlpha = false;    // an opaque fourth byte where the file has no alpha
    bool addZero = false;     // a fourth byte 0 where the file has no alpha
    bool twoBits = false;     // 2-bit palette rows, widened to 4 bits afterwards
    bool indexes = false;     // palette indexes a byte each, turned into colours afterwards
    std::size_t rowBytes = 0; // per row as the library hands it over
};

// Text, profiles and the like are not needed for the picture; skipping them costs nothing.
void SkipAncillaryChunks(png_structp png) {
    static const png_byte kChunks[] = "iCCP\0iTXt\0tEXt\0zTXt\0sPLT\0eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kChunks, 6);
}

// The functions that set a jump point own no C++ objects (see png_support.h).
bool ReadInfo(ReadState& s) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    png_set_user_limits(s.png, kMaxEdge, kMaxEdge);
    png_set_chunk_cache_max(s.png, kMaxCachedChunks);
    png_set_chunk_malloc_max(s.png, kMaxChunkBytes);
    if (s.texts == nullptr) {
        SkipAncillaryChunks(s.png);
    } else {
        KeepPngTextChunks(s.png, s.texts);
    }
    png_set_read_fn(s.png, &s, ReadFromFile);
    png_set_compression_buffer_size(s.png, kDataPieceBytes);
    png_read_info(s.png, s.info);
    return true;
}

bool ApplyPlan(ReadState& s, const Plan& plan, std::size_t& rowBytes) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    png_structp png = s.png;
    if (plan.expand) {
        png_set_expand(png);
    }
    if (plan.expandGrey) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (plan.greyToRgb) {
        png_set_gray_to_rgb(png);
    }
    png_set_scale_16(png);
    if (plan.format == PixelFormat::pf24bit || plan.format == PixelFormat::pf32bit) {
        png_set_bgr(png);
    }
    if (plan.addAlpha) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    if (plan.addZero) {
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    if (plan.indexes) {
        png_set_packing(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, s.info);
    rowBytes = png_get_rowbytes(png, s.info);
    return true;
}

// Two-bit indexes into the high and low nibbles of a 4-bit row.
void WidenTwoBitRow(const std::uint8_t* in, std::uint8_t* out, int width) {
    for (int x = 0; x < width; x += 2) {
        const unsigned a = (in[x / 4] >> (6 - 2 * (x % 4))) & 3U;
        const unsigned b = x + 1 < width ? (in[(x + 1) / 4] >> (6 - 2 * ((x + 1) % 4))) & 3U : 0;
        out[x / 2] = static_cast<std::uint8_t>((a << 4) | b);
    }
}

// The colours of a palette as pf32bit pixels (B, G, R, 0) for every byte value; black
// past the palette's end, as the conversion to 32 bits reads those indexes.
using ColourTable = std::array<std::uint32_t, 256>;

ColourTable ColoursOf(const std::vector<RGBQuad>& palette) {
    ColourTable table{};
    for (std::size_t i = 0; i < palette.size() && i < table.size(); ++i) {
        const std::uint8_t pixel[4] = {palette[i].b, palette[i].g, palette[i].r, 0};
        std::memcpy(&table[i], pixel, 4);
    }
    return table;
}

// Where the library puts a row: for palette indexes, the last quarter of the 32-bit row,
// so that they turn into colours in place.
std::uint8_t* RowTarget(TBitmap& bmp, int y, const Plan& plan) {
    return bmp.ScanLine(y) + (plan.indexes ? 3 * static_cast<std::size_t>(bmp.Width()) : 0);
}

// The indexes at the end of the row into the colours they name, from the left: pixel x
// covers only indexes up to x, all read by then.
void IndexesToColours(std::uint8_t* row, int width, const ColourTable& colours) {
    const std::uint8_t* index = row + 3 * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = colours[index[x]];
        std::memcpy(row + 4 * static_cast<std::size_t>(x), &pixel, 4);
    }
}

// What the rows need once the library has given them.
void FinishRow(const Plan& plan, const ColourTable& colours, png_bytep packed, TBitmap& bmp,
               int y) {
    if (plan.twoBits) {
        WidenTwoBitRow(packed, bmp.ScanLine(y), bmp.Width());
    } else if (plan.indexes) {
        IndexesToColours(bmp.ScanLine(y), bmp.Width(), colours);
    }
}

// An interlaced picture comes in seven passes over the whole of it, so every row must be
// there from the start.
bool ReadInterlaced(ReadState& s, png_bytepp rows) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    png_read_image(s.png, rows);
    return true;
}

// Any other picture comes row by row; each row of the bitmap is touched only when its data
// has arrived, so a file that declares far more rows than it holds fails before the memory
// of the rest is ever used. `packed` is one row for 2-bit palette rows, else null.
bool ReadSequential(ReadState& s, const Plan& plan, const ColourTable& colours, TBitmap& bmp,
                    png_bytep packed) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    const std::size_t used =
        (static_cast<std::size_t>(bmp.Width()) * BitsPerPixel(bmp.GetPixelFormat()) + 7) / 8;
    for (int y = 0; y < bmp.Height(); ++y) {
        std::uint8_t* row = bmp.ScanLine(y);
        std::memset(row + used, 0, bmp.Stride() - used); // the padding stays zero
        png_read_row(s.png, packed != nullptr ? packed : RowTarget(bmp, y, plan), nullptr);
        FinishRow(plan, colours, packed, bmp, y);
    }
    return true;
}

// The chunks after the picture data. A file that ends badly there still gave its picture,
// so a failure only loses those chunks.
bool ReadEnd(ReadState& s) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    png_read_end(s.png, s.info);
    return true;
}

Plan NaturalPlan(int colourType, int depth, bool hasTrns, png_uint_32 width) {
    Plan p;
    switch (colourType) {
    case PNG_COLOR_TYPE_PALETTE:
        // The palette's transparency has no place in a palette bitmap; the colours stay.
        p.format = depth == 1   ? PixelFormat::pf1bit
                   : depth == 8 ? PixelFormat::pf8bit
                                : PixelFormat::pf4bit;
        p.twoBits = depth == 2;
        p.rowBytes = (static_cast<std::size_t>(width) * depth + 7) / 8;
        return p;
    case PNG_COLOR_TYPE_GRAY:
        if (!hasTrns) {
            p.format = PixelFormat::pf8bit;
            p.expandGrey = depth < 8;
            p.rowBytes = width;
            return p;
        }
        // A transparent grey level needs an alpha channel, as a transparent colour does.
        p.expand = true;
        p.greyToRgb = true;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        p.greyToRgb = true;
        break;
    case PNG_COLOR_TYPE_RGB:
        if (!hasTrns) {
            p.rowBytes = 3 * static_cast<std::size_t>(width);
            return p;
        }
        p.expand = true;
        break;
    default:
        break;
    }
    p.format = PixelFormat::pf32bit;
    p.rowBytes = 4 * static_cast<std::size_t>(width);
    return p;
}

// The Natural plan where it gives 32 bits; else the library adds a fourth byte 0 to
// colour and grey, and palette indexes come a byte each for the reader to look up.
Plan WidenedPlan(int colourType, int depth, bool hasTrns, png_uint_32 width) {
    Plan p = NaturalPlan(colourType, depth, hasTrns, width);
    if (p.format == PixelFormat::pf32bit) {
        return p;
    }
    p.format = PixelFormat::pf32bit;
    p.twoBits = false;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        p.indexes = true;
        p.rowBytes = width;
        return p;
    }
    p.greyToRgb = colourType == PNG_COLOR_TYPE_GRAY;
    p.addZero = true;
    p.rowBytes = 4 * static_cast<std::size_t>(width);
    return p;
}

Plan BgraPlan(png_uint_32 width) {
    Plan p;
    p.format = PixelFormat::pf32bit;
    p.expand = true;
    p.greyToRgb = true;
    p.addAlpha = true;
    p.rowBytes = 4 * static_cast<std::size_t>(width);
    return p;
}

int Channels(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

void CheckPlausibleSize(png_uint_32 width, png_uint_32 height, int colourType, int depth,
                        std::size_t size) {
    const std::uint64_t bits = static_cast<std::uint64_t>(width) * Channels(colourType) * depth;
    const std::uint64_t raw = (bits + 7) / 8 * height;
    if (raw / kMaxInflation > size) {
        ThrowDamaged(kKind, "it declares " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels in only " + std::to_string(size) +
                                " bytes");
    }
    CheckDecodedSize(kKind, width, height);
}

std::vector<RGBQuad> PaletteOf(const ReadState& s, int colourType) {
    std::vector<RGBQuad> palette;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(s.png, s.info, &colours, &count);
        for (int i = 0; i < count; ++i) {
            palette.push_back({colours[i].blue, colours[i].green, colours[i].red, 0});
        }
    } else {
        palette = GreyPalette(256);
    }
    return palette;
}

// libpng's own allocations fail with a message about memory: that is no fault of the file.
[[noreturn]] void Failed(const ReadState& s, png_uint_32 width, png_uint_32 height) {
    if (std::strstr(s.message.text, "memory") != nullptr ||
        std::strstr(s.message.text, "Memory") != nullptr) {
        if (width == 0) {
            throw EOutOfResources("Not enough memory to read the picture");
        }
        ThrowNotEnoughMemory(width, height);
    }
    ThrowDamaged(kKind, s.message.text);
}

// The bitmap, libpng's two rows at the widest (16-bit RGBA), and for an interlaced picture
// its row pointers and, for 2-bit rows, a packed copy of the whole picture.
std::uint64_t MemoryNeeded(const Plan& plan, png_uint_32 width, png_uint_32 height,
                           std::size_t rowBytes, bool interlaced) {
    std::uint64_t bytes = RowBytes(static_cast<int>(width), plan.format) * std::uint64_t{height} +
                          2 * 8 * (std::uint64_t{width} + 1);
    if (interlaced) {
        bytes += sizeof(png_bytep) * std::uint64_t{height};
        if (plan.twoBits) {
            bytes += rowBytes * std::uint64_t{height};
        }
    } else if (plan.twoBits) {
        bytes += rowBytes;
    }
    return bytes;
}

void ReadWhole(ReadState& s, const Plan& plan, const ColourTable& colours, std::size_t rowBytes,
               TBitmap& result) {
    const std::size_t height = static_cast<std::size_t>(result.Height());
    std::vector<std::uint8_t> packed(plan.twoBits ? rowBytes * height : 0);
    std::vector<png_bytep> rows(height);
    for (std::size_t y = 0; y < height; ++y) {
        const int row = static_cast<int>(y);
        std::memset(result.ScanLine(row), 0, result.Stride()); // the padding stays zero
        rows[y] = plan.twoBits ? packed.data() + y * rowBytes : RowTarget(result, row, plan);
    }
    if (!ReadInterlaced(s, rows.data())) {
        Failed(s, result.Width(), result.Height());
    }
    for (std::size_t y = 0; y < height; ++y) {
        FinishRow(plan, colours, rows[y], result, static_cast<int>(y));
    }
}

// The opacity of every palette entry when the file's tRNS chunk gives some; else none.
std::vector<std::uint8_t> PaletteAlphaOf(const ReadState& s, int colourType, std::size_t count) {
    png_bytep alpha = nullptr;
    int known = 0;
    if (colourType != PNG_COLOR_TYPE_PALETTE ||
        png_get_tRNS(s.png, s.info, &alpha, &known, nullptr) == 0 || alpha == nullptr) {
        return {};
    }
    std::vector<std::uint8_t> all(count, 255);
    for (std::size_t i = 0; i < count && i < static_cast<std::size_t>(known); ++i) {
        all[i] = alpha[i];
    }
    return all;
}

struct ReadGuard {
    ReadState* s;
    ~ReadGuard() { png_destroy_read_struct(&s->png, &s->info, nullptr); }
};

} // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, PngTarget target, TBitmap& out,
               std::vector<std::uint8_t>* paletteAlpha, ImageMetadata* metadata) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        ThrowDamaged(kKind, "it does not start with the PNG signature");
    }
    // Sized now: the reading runs inside the library, where nothing may throw.
    std::vector<std::uint8_t> windowBuffer(std::min(kWindowBytes, size));
    ReadState s;
    s.data = data;
    s.size = size;
    s.windowBuffer = &windowBuffer;
    PngTextsRead texts;
    s.texts = metadata != nullptr ? &texts : nullptr;
    ReadGuard guard{&s};
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s.message, OnPngError, OnPngWarning);
    if (s.png == nullptr || (s.info = png_create_info_struct(s.png)) == nullptr) {
        throw EOutOfResources("Not enough memory to read the picture");
    }
    if (!ReadInfo(s)) {
        Failed(s, 0, 0);
    }
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    CheckPlausibleSize(width, height, colourType, depth, size);
    const bool hasTrns = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    const Plan plan = target == PngTarget::Bgra ? BgraPlan(width)
                      : target == PngTarget::Widened
                          ? WidenedPlan(colourType, depth, hasTrns, width)
                          : NaturalPlan(colourType, depth, hasTrns, width);
    std::size_t rowBytes = 0;
    if (!ApplyPlan(s, plan, rowBytes)) {
        Failed(s, width, height);
    }
    if (rowBytes != plan.rowBytes) {
        ThrowUnsupported(kKind, "a row layout this reader does not expect");
    }

    const bool interlaced = interlace == PNG_INTERLACE_ADAM7;
    CheckPictureBytes(width, height, MemoryNeeded(plan, width, height, rowBytes, interlaced));
    TBitmap result;
    if (HasPalette(plan.format)) {
        result.Palette() = PaletteOf(s, colourType);
    }
    const ColourTable colours = plan.indexes ? ColoursOf(PaletteOf(s, colourType)) : ColourTable{};
    result.Allocate(static_cast<int>(width), static_cast<int>(height), plan.format);
    try {
        if (!interlaced) {
            std::vector<std::uint8_t> packed(plan.twoBits ? rowBytes : 0);
            if (!ReadSequential(s, plan, colours, result, plan.twoBits ? packed.data() : nullptr)) {
                Failed(s, width, height);
            }
        } else {
            ReadWhole(s, plan, colours, rowBytes, result);
        }
    } catch (const std::bad_alloc&) {
        ThrowNotEnoughMemory(width, height);
    }
    if (paletteAlpha != nullptr) {
        *paletteAlpha = HasPalette(plan.format)
                            ? PaletteAlphaOf(s, colourType, result.Palette().size())
                            : std::vector<std::uint8_t>();
    }
    if (metadata != nullptr) {
        ReadEnd(s);
        *metadata = ReadPngMetadata(s.png, s.info, std::move(texts));
    }
    out = std::move(result);
    return interlaced;
}

} // namespace tonvik
