/*
 * Compresses a bitmap into a JPEG in memory. EncodeJpeg sets up everything that needs cleaning up,
 * then calls Compress, which drives the library. A library error jumps back into Compress, which
 * returns false, and EncodeJpeg turns that into an exception once no jump can skip a destructor.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/errors.h"
#include "platform/jpeg_codec.h"
#include "platform/jpeg_errors.h"
#include "platform/jpeg_metadata.h"
#include "platform/row_rgb.h"

namespace tonvik {

namespace {

constexpr int kQuality = 90;

struct WriteState {
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    unsigned char* buffer = nullptr; // grown by the library with malloc
    unsigned long size = 0;
};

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
    jpeg_mem_dest(cinfo, &s.buffer, &s.size);
    cinfo->image_width = static_cast<JDIMENSION>(bmp.Width());
    cinfo->image_height = static_cast<JDIMENSION>(bmp.Height());
    const bool direct = Direct(bmp);
    const bool four = bmp.GetPixelFormat() == PixelFormat::pf32bit;
    cinfo->input_components = direct && four ? 4 : 3;
    // The row layout must be set before jpeg_set_defaults, which derives the file's colour space
    // from it; quality and progression come after, as the defaults would overwrite them.
    cinfo->in_color_space = !direct ? JCS_RGB : four ? JCS_EXT_BGRX : JCS_EXT_BGR;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, kQuality, TRUE);
    if (progressive) {
        jpeg_simple_progression(cinfo);
    }
    jpeg_start_compress(cinfo, TRUE);
    // The library accepts markers only between the start of compression and the first row.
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

// Declared after the state in EncodeJpeg, so it runs before the state is freed, on success and on
// exceptions alike.
struct CompressGuard {
    WriteState* state;
    ~CompressGuard() {
        jpeg_destroy_compress(&state->cinfo);
        std::free(state->buffer);
    }
};

} // namespace

std::vector<std::uint8_t> EncodeJpeg(const TBitmap& bmp, bool progressive,
                                     const ImageMetadata* metadata) {
    if (bmp.Empty()) {
        throw EInvalidGraphic("There is no picture to save");
    }
    // make_unique zeroes the structure, so the guard can destroy it even if jpeg_create_compress
    // was never reached.
    auto state = std::make_unique<WriteState>();
    // The error handler must be in place first, since creating the compressor can already fail.
    state->cinfo.err = InitJpegErrors(state->errors, false);
    CompressGuard guard{state.get()};
    // Allocated out here because Compress may own no C++ objects; a converted row 100 pixels wide
    // takes 300 bytes.
    std::vector<std::uint8_t> rgbRow(Direct(bmp) ? 0 : 3 * static_cast<std::size_t>(bmp.Width()));
    if (!Compress(*state, bmp, progressive, rgbRow.data(), metadata)) {
        throw EInvalidGraphic(std::string("Cannot write the JPEG file: ") + state->errors.message);
    }
    return std::vector<std::uint8_t>(state->buffer, state->buffer + state->size);
}

} // namespace tonvik
