// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include <libdeflate.h>

#include "codecs/png_codec.h"
#include "codecs/png_deflate.h"
#include "codecs/png_metadata.h"
#include "codecs/png_support.h"
#include "codecs/row_rgb.h"
#include "core/errors.h"
#include "core/limits.h"

namespace tonvik {

namespace {

constexpr int kCompressionLevel = 7;

struct WriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngMessage message;
    ByteSink* out = nullptr;
    std::exception_ptr sinkError; // what the sink raised, carried past the library
    const ImageMetadata* metadata = nullptr;
    std::vector<png_text>* texts = nullptr;
};

// The palette written for a palette bitmap: its colour table, lengthened with black where
// pixels index past it (a PNG may not), and the tRNS entries that make the first black
// entry transparent.
struct PngPalette {
    std::vector<png_color> colours;
    std::vector<png_byte> alpha;
};

// The sink's error may not unwind through the library: it is kept, and the library is
// stopped with its own error path.
void WriteToSink(png_structp png, png_bytep data, std::size_t n) {
    auto* s = static_cast<WriteState*>(png_get_io_ptr(png));
    try {
        s->out->Write(data, n);
    } catch (...) {
        s->sinkError = std::current_exception();
    }
    if (s->sinkError) {
        png_error(png, "the output could not be written");
    }
}

void Flush(png_structp) {}

unsigned HighestIndex(const TBitmap& bmp) {
    const int bits = BitsPerPixel(bmp.GetPixelFormat());
    const unsigned mask = (1U << bits) - 1;
    unsigned highest = 0;
    for (int y = 0; y < bmp.Height(); ++y) {
        const std::uint8_t* row = bmp.ScanLine(y);
        for (int x = 0; x < bmp.Width(); ++x) {
            const int bit = x * bits;
            const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
            highest = std::max(highest, index);
        }
    }
    return highest;
}

PngPalette MakePalette(const TBitmap& bmp) {
    const std::size_t limit = std::size_t{1} << BitsPerPixel(bmp.GetPixelFormat());
    const std::size_t count =
        std::min(limit, std::max(bmp.Palette().size(), std::size_t{HighestIndex(bmp)} + 1));
    PngPalette p;
    p.colours.resize(count, png_color{0, 0, 0});
    for (std::size_t i = 0; i < count && i < bmp.Palette().size(); ++i) {
        const RGBQuad& c = bmp.Palette()[i];
        p.colours[i] = {c.r, c.g, c.b};
    }
    for (std::size_t i = 0; i < count; ++i) {
        const png_color& c = p.colours[i];
        if (c.red == 0 && c.green == 0 && c.blue == 0) {
            p.alpha.assign(i + 1, 255);
            p.alpha[i] = 0;
            break;
        }
    }
    return p;
}

// Sets a jump point, so it owns no C++ objects (see png_support.h). Writes what comes
// before the image data.
bool WriteHead(WriteState& s, const TBitmap& bmp, bool interlaced, const PngPalette* palette) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    png_structp png = s.png;
    png_set_write_fn(png, &s, WriteToSink, Flush);
    // The library's own default refuses sides above a million; ours is the program's.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    const int depth = palette != nullptr ? BitsPerPixel(bmp.GetPixelFormat()) : 8;
    png_set_IHDR(png, s.info, static_cast<png_uint_32>(bmp.Width()),
                 static_cast<png_uint_32>(bmp.Height()), depth,
                 palette != nullptr ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette != nullptr) {
        png_set_PLTE(png, s.info, palette->colours.data(),
                     static_cast<int>(palette->colours.size()));
        if (!palette->alpha.empty()) {
            png_set_tRNS(png, s.info, palette->alpha.data(),
                         static_cast<int>(palette->alpha.size()), nullptr);
        }
    } else {
        png_color_16 black{};
        png_set_tRNS(png, s.info, nullptr, 0, &black);
    }
    if (s.metadata != nullptr) {
        WritePngMetadata(png, s.info, *s.metadata, *s.texts);
    }
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, s.info);
    return true;
}

// An interlaced picture's passes go through the library's own deflate.
bool WriteInterlacedRows(WriteState& s, const TBitmap& bmp, bool indexed, std::uint8_t* rgbRow) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    const int passes = png_set_interlace_handling(s.png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < bmp.Height(); ++y) {
            if (indexed) {
                png_write_row(s.png, bmp.ScanLine(y));
            } else {
                RowToRgb(bmp, y, rgbRow);
                png_write_row(s.png, rgbRow);
            }
        }
    }
    png_write_end(s.png, nullptr);
    return true;
}

// Chunks of the file written straight to the sink: the stream of image data gathered
// into IDAT chunks of a fair size, then the end chunk. Every piece of metadata has gone
// before the image data.
class ChunkWriter {
public:
    explicit ChunkWriter(ByteSink& out) : out_(out) {}

    void Data(const std::uint8_t* data, std::size_t size) {
        pending_.insert(pending_.end(), data, data + size);
        if (pending_.size() >= kChunkBytes) {
            Chunk("IDAT", pending_.data(), pending_.size());
            pending_.clear();
        }
    }

    void End() {
        if (!pending_.empty()) {
            Chunk("IDAT", pending_.data(), pending_.size());
        }
        Chunk("IEND", nullptr, 0);
    }

private:
    static constexpr std::size_t kChunkBytes = 256 * 1024;

    void Chunk(const char* type, const std::uint8_t* data, std::size_t size) {
        std::uint8_t head[8];
        PutBigEndian(head, static_cast<std::uint32_t>(size));
        std::copy(type, type + 4, head + 4);
        std::uint32_t crc = libdeflate_crc32(0, head + 4, 4);
        if (size > 0) { // given no buffer, the function starts over
            crc = libdeflate_crc32(crc, data, size);
        }
        std::uint8_t tail[4];
        PutBigEndian(tail, crc);
        out_.Write(head, 8);
        if (size > 0) {
            out_.Write(data, size);
        }
        out_.Write(tail, 4);
    }

    static void PutBigEndian(std::uint8_t* p, std::uint32_t v) {
        p[0] = static_cast<std::uint8_t>(v >> 24);
        p[1] = static_cast<std::uint8_t>(v >> 16);
        p[2] = static_cast<std::uint8_t>(v >> 8);
        p[3] = static_cast<std::uint8_t>(v);
    }

    ByteSink& out_;
    std::vector<std::uint8_t> pending_;
};

// The rows of a non-interlaced picture, Sub-filtered and deflated at the writer's level
// in pieces (on several threads where there are cores), as the file's IDAT chunks.
void WriteImageData(const TBitmap& bmp, bool indexed, ByteSink& out) {
    const int bits = indexed ? BitsPerPixel(bmp.GetPixelFormat()) : 24;
    const std::size_t rowBytes = (static_cast<std::size_t>(bmp.Width()) * bits + 7) / 8;
    ChunkWriter chunks(out);
    DeflatePngRows(
        bmp.Height(), rowBytes, indexed ? 1 : 3, kCompressionLevel,
        [&](int y, std::uint8_t* row) {
            if (indexed) {
                std::copy(bmp.ScanLine(y), bmp.ScanLine(y) + rowBytes, row);
            } else {
                RowToRgb(bmp, y, row);
            }
        },
        [&](const std::uint8_t* data, std::size_t size) { chunks.Data(data, size); });
    chunks.End();
}

struct WriteGuard {
    WriteState* s;
    ~WriteGuard() { png_destroy_write_struct(&s->png, &s->info); }
};

} // namespace

void EncodePng(const TBitmap& bmp, bool interlaced, ByteSink& out, const ImageMetadata* metadata) {
    if (bmp.Empty()) {
        throw EInvalidGraphic("There is no picture to save");
    }
    const bool indexed = HasPalette(bmp.GetPixelFormat());
    const PngPalette palette = indexed ? MakePalette(bmp) : PngPalette{};
    std::vector<std::uint8_t> rgbRow(
        indexed || !interlaced ? 0 : 3 * static_cast<std::size_t>(bmp.Width()));
    std::vector<png_text> texts =
        metadata != nullptr ? PngTextChunks(*metadata) : std::vector<png_text>{};
    WriteState s;
    s.out = &out;
    s.metadata = metadata;
    s.texts = &texts;
    WriteGuard guard{&s};
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s.message, OnPngError, OnPngWarning);
    if (s.png == nullptr || (s.info = png_create_info_struct(s.png)) == nullptr) {
        throw EOutOfResources("Not enough memory to write the picture");
    }
    const bool written = WriteHead(s, bmp, interlaced, indexed ? &palette : nullptr) &&
                         (!interlaced || WriteInterlacedRows(s, bmp, indexed, rgbRow.data()));
    if (!written) {
        if (s.sinkError) {
            std::rethrow_exception(s.sinkError);
        }
        throw EInvalidGraphic(std::string("Cannot write the PNG file: ") + s.message.text);
    }
    if (!interlaced) {
        WriteImageData(bmp, indexed, out);
    }
}

std::vector<std::uint8_t> EncodePng(const TBitmap& bmp, bool interlaced,
                                    const ImageMetadata* metadata) {
    MemorySink out;
    EncodePng(bmp, interlaced, out, metadata);
    return std::move(out.bytes);
}

} // namespace tonvik
