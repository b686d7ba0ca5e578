// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/jpeg_png_fixtures.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace tonvik::testing {

// libjpeg and libpng stop on errors by jumping back to a setjmp point; the functions that
// set one below own no C++ objects, and the callers turn a failure into an exception.
namespace {

// Encodes and decodes JPEG through libjpeg and PNG through libpng, with pixels supplied by a
// callback in the layout. Each maker or reader sets up a state struct with its own error handlers,
// runs a helper that holds the setjmp point, releases the library's objects and only then throws
// the saved message. The state lives in the caller, so whatever the helper had allocated can still
// be reached after a jump. ReadPngStream works one level lower: it walks the chunks itself and
// inflates the image data with zlib to see what the decoder hides.
struct JpegErr {
    // Must stay the first member: JpegFail gets a pointer to this field and casts it to the whole
    // JpegErr.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Stands in for libjpeg's default handler, which ends the process. libjpeg does not expect
// error_exit to return, so the text is saved first and control then jumps to the setjmp in
// Compress or Decompress.
void JpegFail(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegErr*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}
// Drops warnings and trace messages while reading, so data that libjpeg can recover from does not
// make ReadJpeg fail.
void JpegQuiet(j_common_ptr, int) {}

struct JpegWrite {
    jpeg_compress_struct cinfo;
    JpegErr err;
    // Starts as null so that jpeg_mem_dest allocates the buffer itself; MakeJpeg frees it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_scan_info scans[4] = {}; // read by the library until the end
};

// `row` is scratch space for one line and needs room for four samples per pixel, the widest input
// used here.
bool Compress(JpegWrite& w, const JpegLayout& layout, std::uint8_t* row) {
    // A library error lands here a second time with a non-zero value. Only `w` is needed
    // afterwards, and it belongs to the caller.
    if (setjmp(w.err.jump)) {
        return false;
    }
    jpeg_create_compress(&w.cinfo);
    jpeg_mem_dest(&w.cinfo, &w.out, &w.size);
    w.cinfo.image_width = static_cast<JDIMENSION>(layout.width);
    w.cinfo.image_height = static_cast<JDIMENSION>(layout.height);
    const bool grey = layout.colour == JpegColour::Grey;
    const bool fourInk = layout.colour == JpegColour::Cmyk || layout.colour == JpegColour::Ycck;
    w.cinfo.input_components = grey ? 1 : fourInk ? 4 : 3;
    w.cinfo.in_color_space = grey ? JCS_GRAYSCALE : fourInk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&w.cinfo);
    // CMYK input is stored as CMYK by default, so YCCK has to be requested. This must follow
    // jpeg_set_defaults, which picks the file's colour space anew.
    if (layout.colour == JpegColour::Ycck) {
        jpeg_set_colorspace(&w.cinfo, JCS_YCCK);
    }
    // TRUE caps the quantisation values at 255, as baseline JPEG requires.
    jpeg_set_quality(&w.cinfo, layout.quality, TRUE);
    if (layout.progressive) {
        jpeg_simple_progression(&w.cinfo);
    }
    // Runs after the progressive setup and replaces its scan script, so with both flags set the
    // file is sequential.
    if (layout.scanPerComponent) {
        for (int i = 0; i < w.cinfo.num_components; ++i) {
            // One component, coefficients 0 to 63, no successive approximation: the full band in
            // one go is what makes the scan sequential.
            w.scans[i] = {1, {i}, 0, 63, 0, 0};
        }
        w.cinfo.scan_info = w.scans;
        w.cinfo.num_scans = w.cinfo.num_components;
    }
    jpeg_start_compress(&w.cinfo, TRUE);
    const int n = w.cinfo.input_components;
    // jpeg_write_scanlines advances next_scanline, which ends the loop. The same row buffer is
    // refilled for each line, with `n` samples per pixel.
    while (w.cinfo.next_scanline < w.cinfo.image_height) {
        const int y = static_cast<int>(w.cinfo.next_scanline);
        for (int x = 0; x < layout.width; ++x) {
            layout.pixel(x, y, row + n * x);
        }
        JSAMPROW r = row;
        jpeg_write_scanlines(&w.cinfo, &r, 1);
    }
    jpeg_finish_compress(&w.cinfo);
    return true;
}

struct JpegReadState {
    jpeg_decompress_struct cinfo;
    JpegErr err;
    unsigned char* rgb = nullptr; // malloc'd here, freed by the caller
};

bool Decompress(JpegReadState& r, const std::vector<std::uint8_t>& file, JpegRead& out) {
    if (setjmp(r.err.jump)) {
        return false;
    }
    jpeg_create_decompress(&r.cinfo);
    jpeg_mem_src(&r.cinfo, file.data(), static_cast<unsigned long>(file.size()));
    // The fields copied below have their values only after this call.
    jpeg_read_header(&r.cinfo, TRUE);
    out.width = static_cast<int>(r.cinfo.image_width);
    out.height = static_cast<int>(r.cinfo.image_height);
    out.components = r.cinfo.num_components;
    out.colourSpace = r.cinfo.jpeg_color_space;
    out.progressive = r.cinfo.progressive_mode;
    // This is the horizontal factor: 2 for the usual 4:2:0 or 4:2:2 files, 1 when chroma has full
    // width.
    out.maxSampFactor = r.cinfo.max_h_samp_factor;
    // Slot 0 is null when the file defined no such table by its first scan; lumaQuant then stays
    // 0.
    if (r.cinfo.quant_tbl_ptrs[0] != nullptr) {
        out.lumaQuant[0] = r.cinfo.quant_tbl_ptrs[0]->quantval[0];
        out.lumaQuant[1] = r.cinfo.quant_tbl_ptrs[0]->quantval[1];
    }
    // Must come between reading the header, which sets a default, and starting decompression.
    // libjpeg converts grey and YCbCr to RGB but not CMYK or YCCK, so four-ink files end in an
    // exception.
    r.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&r.cinfo);
    // Kept in `r` rather than in a local, so ReadJpeg can free it even when a later row fails.
    r.rgb = static_cast<unsigned char*>(
        std::malloc(3 * std::size_t{r.cinfo.output_width} * r.cinfo.output_height));
    while (r.cinfo.output_scanline < r.cinfo.output_height) {
        // Starting the product with a size_t operand keeps the offset from wrapping at 32 bits in
        // large images.
        JSAMPROW row = r.rgb + 3 * std::size_t{r.cinfo.output_width} * r.cinfo.output_scanline;
        jpeg_read_scanlines(&r.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&r.cinfo);
    return true;
}

} // namespace

std::vector<std::uint8_t> MakeJpeg(const JpegLayout& layout) {
    // make_unique zeroes the library struct, so the destroy call below finds no memory pool to
    // release if creation itself failed.
    auto w = std::make_unique<JpegWrite>();
    // The error handler has to be in place before jpeg_create_compress, which can already report
    // errors through it.
    w->cinfo.err = jpeg_std_error(&w->err.pub);
    w->err.pub.error_exit = JpegFail;
    std::vector<std::uint8_t> row(4 * static_cast<std::size_t>(layout.width));
    const bool ok = Compress(*w, layout, row.data());
    jpeg_destroy_compress(&w->cinfo);
    // After a failure the buffer may hold part of a file, so nothing is copied. Destroying the
    // compressor does not free this buffer, hence the separate free.
    std::vector<std::uint8_t> file(w->out, w->out + (ok ? w->size : 0));
    std::free(w->out);
    if (!ok) {
        throw std::runtime_error(w->err.message);
    }
    return file;
}

JpegRead ReadJpeg(const std::vector<std::uint8_t>& file) {
    JpegRead out;
    auto r = std::make_unique<JpegReadState>();
    r->cinfo.err = jpeg_std_error(&r->err.pub);
    r->err.pub.error_exit = JpegFail;
    r->err.pub.emit_message = JpegQuiet;
    const bool ok = Decompress(*r, file, out);
    jpeg_destroy_decompress(&r->cinfo);
    if (ok) {
        // No scaling is requested, so the output has the size given in the header and the two
        // dimensions describe the buffer exactly.
        out.rgb.assign(r->rgb, r->rgb + 3 * static_cast<std::size_t>(out.width) * out.height);
    }
    std::free(r->rgb);
    if (!ok) {
        throw std::runtime_error(r->err.message);
    }
    return out;
}

namespace {

// Serves as both the error pointer and the I/O pointer of libpng. Writing uses `out`; reading uses
// `in` and `pos`, the offset of the next unread byte.
struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[256] = {};
    std::vector<std::uint8_t>* out = nullptr;
    const std::vector<std::uint8_t>* in = nullptr;
    std::size_t pos = 0;
};

// libpng requires that its error handler does not return. The message is copied, cut to 255
// characters if need be, before the jump to the setjmp in PngCompress or PngDecompress.
void PngFail(png_structp png, png_const_charp msg) {
    auto* s = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(s->message, sizeof s->message, "%s", msg);
    png_longjmp(png, 1);
}
void PngQuiet(png_structp, png_const_charp) {}

void PngPut(png_structp png, png_bytep data, std::size_t n) {
    auto* s = static_cast<PngState*>(png_get_io_ptr(png));
    s->out->insert(s->out->end(), data, data + n);
}
void PngFlush(png_structp) {}

void PngGet(png_structp png, png_bytep data, std::size_t n) {
    auto* s = static_cast<PngState*>(png_get_io_ptr(png));
    // `pos` never passes the end, so the subtraction cannot wrap. With 100 bytes and pos 96, a
    // request for 8 exceeds the 4 left; png_error jumps away and the copy is not reached.
    if (n > s->in->size() - s->pos) {
        png_error(png, "read past the end");
    }
    std::memcpy(data, s->in->data() + s->pos, n);
    s->pos += n;
}

int ChannelsOf(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    // Grey and palette images both store one sample per pixel.
    default:
        return 1;
    }
}

// Packs samples into a stored row: 1, 2, 4 bits MSB first, 8 bits, 16 bits big-endian.
std::vector<png_byte> PackRow(const PngLayout& layout, int y) {
    const int channels = ChannelsOf(layout.colourType);
    const int d = layout.bitDepth;
    // Rounds up to whole bytes: ten 1-bit pixels take (10 + 7) / 8 = 2. The bytes start at zero,
    // which the OR below relies on.
    std::vector<png_byte> row((static_cast<std::size_t>(layout.width) * channels * d + 7) / 8);
    std::vector<std::uint16_t> px(static_cast<std::size_t>(channels));
    std::size_t bit = 0;
    for (int x = 0; x < layout.width; ++x) {
        layout.pixel(x, y, px.data());
        for (int c = 0; c < channels; ++c, bit += d) {
            if (d == 16) {
                row[bit / 8] = static_cast<png_byte>(px[c] >> 8);
                row[bit / 8 + 1] = static_cast<png_byte>(px[c]);
            } else {
                // `bit % 8` is the position within the byte. At depth 2 the third sample starts at
                // bit 4 and shifts by 8 - 2 - 4 = 2, so value 3 becomes 0x0C. A sample must fit
                // its depth or it spills into its neighbours.
                row[bit / 8] |= static_cast<png_byte>(px[c] << (8 - d - bit % 8));
            }
        }
    }
    return row;
}

bool PngCompress(PngState& s, const PngLayout& layout, png_bytepp rows) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    png_set_write_fn(s.png, &s, PngPut, PngFlush);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(layout.width),
                 static_cast<png_uint_32>(layout.height), layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) {
        png_color colours[256];
        for (std::size_t i = 0; i < layout.palette.size() && i < 256; ++i) {
            colours[i] = {layout.palette[i].r, layout.palette[i].g, layout.palette[i].b};
        }
        png_set_PLTE(s.png, s.info, colours, static_cast<int>(layout.palette.size()));
    }
    png_color_16 trns{};
    // A file holds one tRNS chunk, so the first form present wins: palette alpha, then grey, then
    // colour.
    if (!layout.paletteAlpha.empty()) {
        png_set_tRNS(s.png, s.info, layout.paletteAlpha.data(),
                     static_cast<int>(layout.paletteAlpha.size()), nullptr);
    } else if (layout.trnsGrey) {
        trns.gray = *layout.trnsGrey;
        png_set_tRNS(s.png, s.info, nullptr, 0, &trns);
    } else if (layout.trnsRgb) {
        trns.red = (*layout.trnsRgb)[0];
        trns.green = (*layout.trnsRgb)[1];
        trns.blue = (*layout.trnsRgb)[2];
        png_set_tRNS(s.png, s.info, nullptr, 0, &trns);
    }
    // Writes the chunks that precede the image data, so the palette and transparency must be set
    // by now.
    png_write_info(s.png, s.info);
    // For Adam7, libpng goes over the same full-size rows once per pass, so the caller's row
    // memory must last until this returns.
    png_write_image(s.png, rows);
    png_write_end(s.png, nullptr);
    return true;
}

bool PngDecompress(PngState& s, PngRead& out) {
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    png_set_read_fn(s.png, &s, PngGet);
    // PACKING spreads 1, 2 and 4-bit samples to one byte each without scaling their values. The
    // rows belong to `info` and last until ReadPng destroys it.
    png_read_png(s.png, s.info, PNG_TRANSFORM_PACKING, nullptr);
    out.width = static_cast<int>(png_get_image_width(s.png, s.info));
    out.height = static_cast<int>(png_get_image_height(s.png, s.info));
    out.colourType = png_get_color_type(s.png, s.info);
    out.interlaced = png_get_interlace_type(s.png, s.info) == PNG_INTERLACE_ADAM7;
    out.compression = png_get_compression_type(s.png, s.info);
    return true;
}

} // namespace

std::vector<std::uint8_t> MakePng(const PngLayout& layout) {
    std::vector<std::vector<png_byte>> stored;
    std::vector<png_bytep> rows;
    stored.reserve(static_cast<std::size_t>(layout.height));
    rows.reserve(static_cast<std::size_t>(layout.height));
    for (int y = 0; y < layout.height; ++y) {
        stored.push_back(PackRow(layout, y));
    }
    // `rows` only points into `stored`, which owns the packed bytes and therefore has to outlive
    // PngCompress.
    for (auto& r : stored) {
        rows.push_back(r.data());
    }
    std::vector<std::uint8_t> file;
    PngState s;
    s.out = &file;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, PngFail, PngQuiet);
    s.info = png_create_info_struct(s.png);
    const bool ok = PngCompress(s, layout, rows.data());
    png_destroy_write_struct(&s.png, &s.info);
    if (!ok) {
        throw std::runtime_error(s.message);
    }
    return file;
}

int PngRead::Sample(int x, int y, int channel) const {
    // In an RGB image, x = 2 and channel 1 give index 7. The at() calls throw for a row or index
    // outside the image, but a channel beyond the pixel's own reads from the next pixel.
    const int index = x * ChannelsOf(colourType) + channel;
    return samples.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(index));
}

PngRead ReadPng(const std::vector<std::uint8_t>& file) {
    PngRead out;
    PngState s;
    s.in = &file;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, PngFail, PngQuiet);
    s.info = png_create_info_struct(s.png);
    const bool ok = PngDecompress(s, out);
    if (ok) {
        // The IHDR depth follows 8 signature bytes, 4 of length, 4 of type, 4 of width and 4 of
        // height.
        out.bitDepth = file.at(24); // as stored: the info now gives the unpacked depth
        png_colorp colours = nullptr;
        int count = 0;
        if (png_get_PLTE(s.png, s.info, &colours, &count) != 0) {
            for (int i = 0; i < count; ++i) {
                out.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
            }
        }
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        png_color_16p colour = nullptr;
        if (png_get_tRNS(s.png, s.info, &alpha, &alphaCount, &colour) != 0) {
            if (out.colourType == PNG_COLOR_TYPE_PALETTE) {
                // The list may be shorter than the palette; PNG treats the remaining entries as
                // opaque.
                out.paletteAlpha.assign(alpha, alpha + alphaCount);
            } else if (colour != nullptr) {
                out.trnsRgb =
                    std::array<std::uint16_t, 3>{colour->red, colour->green, colour->blue};
            }
        }
        // PACKING gives one byte per sample below 8 bits; 16-bit samples stay big-endian.
        png_bytepp rows = png_get_rows(s.png, s.info);
        const int perRow = out.width * ChannelsOf(out.colourType);
        for (int y = 0; y < out.height; ++y) {
            std::vector<std::uint16_t> row(static_cast<std::size_t>(perRow));
            for (int i = 0; i < perRow; ++i) {
                row[i] =
                    out.bitDepth == 16 ? (rows[y][2 * i] << 8) | rows[y][2 * i + 1] : rows[y][i];
            }
            out.samples.push_back(std::move(row));
        }
    }
    png_destroy_read_struct(&s.png, &s.info, nullptr);
    if (!ok) {
        throw std::runtime_error(s.message);
    }
    return out;
}

PngStream ReadPngStream(const std::vector<std::uint8_t>& file) {
    PngStream out;
    std::vector<std::uint8_t> idat;
    // Starts after the signature. A chunk takes 12 bytes besides its data (length, type, CRC), so
    // an IHDR of 13 bytes at 8 puts the next chunk at 33.
    for (std::size_t pos = 8; pos + 12 <= file.size();) {
        const std::size_t len = (std::size_t{file[pos]} << 24) | (file[pos + 1] << 16) |
                                (file[pos + 2] << 8) | file[pos + 3];
        if (std::memcmp(&file[pos + 4], "IDAT", 4) == 0) {
            // One zlib stream may be split over several IDAT chunks, so they are joined before
            // inflating.
            idat.insert(idat.end(), file.begin() + pos + 8, file.begin() + pos + 8 + len);
        }
        pos += 12 + len;
    }
    if (idat.size() < 2) {
        return out;
    }
    // The top two bits of the second header byte hold the level: 0xDA gives 3, 0x9C gives 2.
    out.zlibLevel = idat[1] >> 6;
    const PngRead info = ReadPng(file);
    // Interlaced rows differ in length from pass to pass, so the fixed stride below would not find
    // their filter bytes; only the level is returned.
    if (info.interlaced) {
        return out;
    }
    const std::size_t rowBytes =
        (static_cast<std::size_t>(info.width) * ChannelsOf(info.colourType) * info.bitDepth + 7) /
        8;
    // Each row is preceded by its filter byte. A 4 x 2 RGB image of depth 8 has 12-byte rows and
    // 26 bytes in all, with filters at 0 and 13.
    std::vector<std::uint8_t> raw((rowBytes + 1) * info.height);
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, idat.data(), idat.size()) != Z_OK) {
        return out;
    }
    for (int y = 0; y < info.height; ++y) {
        out.rowFilters.push_back(raw[y * (rowBytes + 1)]);
    }
    return out;
}

} // namespace tonvik::testing
