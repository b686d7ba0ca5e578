// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "codecs/jpeg_codec.h"
#include "codecs/jpeg_errors.h"
#include "codecs/jpeg_metadata.h"
#include "codecs/row_rgb.h"
#include "core/errors.h"

namespace tonvik {

namespace {

constexpr int kQuality = 90;
constexpr std::size_t kBufferSize = 64 * 1024;

// The library fills a fixed buffer, which goes to the sink each time it is full.
struct WriteState {
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    jpeg_destination_mgr dest;
    ByteSink* out = nullptr;
    std::exception_ptr sinkError; // what the sink raised, carried past the library
    JOCTET buffer[kBufferSize];
};

WriteState& StateOf(j_compress_ptr cinfo) {
    return *static_cast<WriteState*>(cinfo->client_data);
}

void StartBuffer(j_compress_ptr cinfo) {
    WriteState& s = StateOf(cinfo);
    s.dest.next_output_byte = s.buffer;
    s.dest.free_in_buffer = kBufferSize;
}

// The sink's error may not unwind through the library: it is kept, and the library is
// stopped with its own error path.
void Pass(j_compress_ptr cinfo, std::size_t n) {
    WriteState& s = StateOf(cinfo);
    try {
        s.out->Write(s.buffer, n);
    } catch (...) {
        s.sinkError = std::current_exception();
    }
    if (s.sinkError) {
        FailJpeg(reinterpret_cast<j_common_ptr>(cinfo), "the output could not be written");
    }
}

boolean EmptyBuffer(j_compress_ptr cinfo) {
    Pass(cinfo, kBufferSize); // the library calls this only with the buffer full
    StartBuffer(cinfo);
    return TRUE;
}

void FinishBuffer(j_compress_ptr cinfo) {
    Pass(cinfo, kBufferSize - StateOf(cinfo).dest.free_in_buffer);
}

// 24- and 32-bit rows go to the library as they are (libjpeg-turbo reads B, G, R and
// skips the fourth byte); other formats are turned into R, G, B row by row.
bool Direct(const TBitmap& bmp) {
    return bmp.GetPixelFormat() == PixelFormat::pf24bit ||
           bmp.GetPixelFormat() == PixelFormat::pf32bit;
}

// Sets a jump point, so it owns no C++ objects (see jpeg_errors.h).
bool Compress(WriteState& s, const TBitmap& bmp, bool progressive, std::uint8_t* rgbRow,
              const ImageMetadata* metadata) {
    if (setjmp(s.errors.jump)) {
        return false;
    }
    j_compress_ptr cinfo = &s.cinfo;
    jpeg_create_compress(cinfo);
    cinfo->client_data = &s;
    s.dest.init_destination = StartBuffer;
    s.dest.empty_output_buffer = EmptyBuffer;
    s.dest.term_destination = FinishBuffer;
    cinfo->dest = &s.dest;
    cinfo->image_width = static_cast<JDIMENSION>(bmp.Width());
    cinfo->image_height = static_cast<JDIMENSION>(bmp.Height());
    const bool direct = Direct(bmp);
    const bool four = bmp.GetPixelFormat() == PixelFormat::pf32bit;
    cinfo->input_components = direct && four ? 4 : 3;
    cinfo->in_color_space = !direct ? JCS_RGB : four ? JCS_EXT_BGRX : JCS_EXT_BGR;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, kQuality, TRUE);
    if (metadata != nullptr) {
        SetJpegDensity(cinfo, *metadata);
    }
    if (progressive) {
        jpeg_simple_progression(cinfo);
    }
    jpeg_start_compress(cinfo, TRUE);
    if (metadata != nullptr) {
        WriteJpegMarkers(cinfo, *metadata);
    }
    while (cinfo->next_scanline < cinfo->image_height) {
        const int y = static_cast<int>(cinfo->next_scanline);
        JSAMPROW row = rgbRow;
        if (direct) {
            row = const_cast<JSAMPROW>(bmp.ScanLine(y));
        } else {
            RowToRgb(bmp, y, rgbRow);
        }
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

struct CompressGuard {
    WriteState* state;
    ~CompressGuard() { jpeg_destroy_compress(&state->cinfo); }
};

} // namespace

void EncodeJpeg(const TBitmap& bmp, bool progressive, ByteSink& out,
                const ImageMetadata* metadata) {
    if (bmp.Empty()) {
        throw EInvalidGraphic("There is no picture to save");
    }
    auto state = std::make_unique<WriteState>();
    state->out = &out;
    state->cinfo.err = InitJpegErrors(state->errors, false);
    CompressGuard guard{state.get()};
    std::vector<std::uint8_t> rgbRow(Direct(bmp) ? 0 : 3 * static_cast<std::size_t>(bmp.Width()));
    if (!Compress(*state, bmp, progressive, rgbRow.data(), metadata)) {
        if (state->sinkError) {
            std::rethrow_exception(state->sinkError);
        }
        throw EInvalidGraphic(std::string("Cannot write the JPEG file: ") + state->errors.message);
    }
}

std::vector<std::uint8_t> EncodeJpeg(const TBitmap& bmp, bool progressive,
                                     const ImageMetadata* metadata) {
    MemorySink out;
    EncodeJpeg(bmp, progressive, out, metadata);
    return std::move(out.bytes);
}

} // namespace tonvik
