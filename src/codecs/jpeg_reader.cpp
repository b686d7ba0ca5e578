// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "codecs/decode_errors.h"
#include "codecs/jpeg_codec.h"
#include "codecs/jpeg_errors.h"
#include "codecs/jpeg_scan_data.h"
#include "core/limits.h"

#include "codecs/jpeg_metadata.h"
#include <jerror.h>

namespace tonvik {

namespace {

constexpr const char* kKind = "JPEG file";

// A progressive file may repeat scans without end, each one a pass over the whole
// picture; real encoders write about ten.
constexpr int kMaxScans = 500;

// Even a flat picture costs a Huffman-coded JPEG a bit per 8 x 8 block of a component,
// about 512 pixels a byte of coded data; arithmetic coding does better, hence the wide
// margin. A picture that claims far more pixels than its data can carry is refused before
// the library allocates for it; the allowance keeps small pictures out of the question.
constexpr std::int64_t kMaxPixelsPerByte = 4096;
constexpr std::int64_t kFreePixels = std::int64_t{1} << 20;

// A file of more than one scan is gathered whole as coefficients before the first row
// comes out: each block costs 128 bytes to clear and fill and a pass to make its pixels,
// close to a microsecond, however little data it was given. Huffman coding spends a bit a
// block on the first scan alone; arithmetic coding next to nothing on a flat picture. Real
// photos carry several bytes a block, so beyond a free allowance a file may declare at most
// kMaxBufferedBlocksPerByte blocks a byte of its coded data, which keeps any file below a
// megabyte to well under a second.
constexpr std::uint64_t kMaxBufferedBlocksPerByte = 1;
constexpr std::uint64_t kFreeBufferedBlocks = std::uint64_t{1} << 19;

// A scan costs a pass over the blocks of its components, and a progressive or arithmetic-
// coded scan that carries next to no data still costs that pass. Real encoders pass over
// each block 5 to 10 times in all; beyond kMaxPasses times the picture's blocks (and a
// small allowance) the file is refused before the next scan is decoded, so a flood of
// scans costs a fraction of a second instead of minutes.
constexpr std::uint64_t kMaxPasses = 16;
constexpr std::uint64_t kFreeBlocks = std::uint64_t{1} << 20;

struct Progress {
    jpeg_progress_mgr pub; // first, so the library's pointer converts back
    int scan = 0;          // the last scan counted
    std::uint64_t blocks = 0;
    std::uint64_t maxBlocks = 0;
};

struct ReadState {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    Progress progress;
    JpegSegments* segments = nullptr; // metadata wanted when set
};

std::uint64_t BlocksOf(const jpeg_component_info& c) {
    return std::uint64_t{c.width_in_blocks} * c.height_in_blocks;
}

std::uint64_t BlocksOf(const jpeg_decompress_struct& cinfo) {
    std::uint64_t all = 0;
    for (int i = 0; i < cinfo.num_components; ++i) {
        all += BlocksOf(cinfo.comp_info[i]);
    }
    return all;
}

// Called before each step of input; a new scan is counted when it first shows up.
void OnProgress(j_common_ptr common) {
    const auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* p = reinterpret_cast<Progress*>(cinfo->progress);
    if (cinfo->input_scan_number > kMaxScans) {
        FailJpeg(common, "more than 500 scans");
    }
    if (cinfo->input_scan_number == p->scan) {
        return;
    }
    p->scan = cinfo->input_scan_number;
    if (p->maxBlocks == 0) {
        p->maxBlocks = kMaxPasses * BlocksOf(*cinfo) + kFreeBlocks;
    }
    for (int i = 0; i < cinfo->comps_in_scan; ++i) {
        p->blocks += BlocksOf(*cinfo->cur_comp_info[i]);
    }
    if (p->blocks > p->maxBlocks) {
        FailJpeg(common, "its scans pass over the picture more than 16 times");
    }
}

// The functions that set a jump point own no C++ objects (see jpeg_errors.h).
bool ReadHeader(ReadState& s, const std::uint8_t* data, std::size_t size) {
    if (setjmp(s.errors.jump)) {
        return false;
    }
    jpeg_create_decompress(&s.cinfo);
    if (s.segments != nullptr) {
        KeepJpegMetadataSegments(&s.cinfo, s.segments);
    }
    s.progress.pub.progress_monitor = OnProgress;
    s.cinfo.progress = &s.progress.pub;
    jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&s.cinfo, TRUE);
    return true;
}

// Adobe writes CMYK inverted (0 = full ink); plain CMYK files are the other way round.
void CmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const int flip = inverted ? 0 : 255;
        const int k = cmyk[3] ^ flip;
        bgr[0] = static_cast<std::uint8_t>(((cmyk[2] ^ flip) * k + 127) / 255);
        bgr[1] = static_cast<std::uint8_t>(((cmyk[1] ^ flip) * k + 127) / 255);
        bgr[2] = static_cast<std::uint8_t>(((cmyk[0] ^ flip) * k + 127) / 255);
    }
}

// The library fills the fourth byte of B, G, R, X with 255; a widened picture has 0
// there, as the conversion to 32 bits gives. Cleared while the rows are in the cache.
void ClearFourthBytes(std::uint8_t* row, int width) {
    constexpr std::uint32_t kColour =
        std::endian::native == std::endian::little ? 0x00FFFFFFU : 0xFFFFFF00U;
    for (int x = 0; x < width; ++x) {
        std::uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        v &= kColour;
        std::memcpy(row + 4 * x, &v, 4);
    }
}

bool ReadRows(ReadState& s, TBitmap& bmp, std::uint8_t* cmykRow, bool inverted) {
    if (setjmp(s.errors.jump)) {
        return false;
    }
    j_decompress_ptr cinfo = &s.cinfo;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != static_cast<JDIMENSION>(bmp.Width()) ||
        cinfo->output_height != static_cast<JDIMENSION>(bmp.Height())) {
        FailJpeg(reinterpret_cast<j_common_ptr>(cinfo), "unexpected output size");
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = static_cast<int>(cinfo->output_scanline);
        if (cmykRow != nullptr) {
            JSAMPROW row = cmykRow;
            jpeg_read_scanlines(cinfo, &row, 1);
            CmykToBgr(cmykRow, bmp.ScanLine(y), bmp.Width(), inverted);
            continue;
        }
        JSAMPROW rows[8];
        const int n = std::min(8, bmp.Height() - y);
        for (int i = 0; i < n; ++i) {
            rows[i] = bmp.ScanLine(y + i);
        }
        jpeg_read_scanlines(cinfo, rows, static_cast<JDIMENSION>(n));
        if (bmp.GetPixelFormat() == PixelFormat::pf32bit) {
            for (int i = 0; i < n; ++i) {
                ClearFourthBytes(rows[i], bmp.Width());
            }
        }
    }
    return true;
}

struct DecompressGuard {
    jpeg_decompress_struct* cinfo;
    ~DecompressGuard() { jpeg_destroy_decompress(cinfo); }
};

bool HasOneScan(const jpeg_decompress_struct& cinfo) {
    return !cinfo.progressive_mode && cinfo.comps_in_scan == cinfo.num_components;
}

// A picture whose coded data are too few for what decoding it costs, or beyond the limits.
void CheckPlausibleSize(const jpeg_decompress_struct& cinfo, const std::uint8_t* data,
                        std::size_t size) {
    const std::uint64_t coded = JpegScanDataBytes(data, size);
    const std::int64_t pixels = static_cast<std::int64_t>(cinfo.image_width) *
                                static_cast<std::int64_t>(cinfo.image_height);
    const bool tooFewForPixels =
        pixels > kMaxPixelsPerByte * static_cast<std::int64_t>(coded) + kFreePixels;
    const bool tooFewForBlocks =
        !HasOneScan(cinfo) &&
        BlocksOf(cinfo) > kMaxBufferedBlocksPerByte * coded + kFreeBufferedBlocks;
    if (tooFewForPixels || tooFewForBlocks) {
        ThrowDamaged(kKind, "it declares " + std::to_string(cinfo.image_width) + " x " +
                                std::to_string(cinfo.image_height) + " pixels in only " +
                                std::to_string(coded) + " bytes of picture data");
    }
    CheckDecodedSize(kKind, cinfo.image_width, cinfo.image_height);
}

// A file of more than one scan is gathered whole as coefficients (two bytes for each of
// the 64 in a block) before the first row comes out; beside them the bitmap and a few
// rows of the library's scratch.
std::uint64_t MemoryNeeded(const jpeg_decompress_struct& cinfo, PixelFormat format) {
    const bool oneScan = HasOneScan(cinfo);
    std::uint64_t bytes =
        RowBytes(static_cast<int>(cinfo.image_width), format) * std::uint64_t{cinfo.image_height} +
        std::uint64_t{64} * cinfo.image_width * cinfo.num_components;
    for (int i = 0; !oneScan && i < cinfo.num_components; ++i) {
        const jpeg_component_info& c = cinfo.comp_info[i];
        const std::uint64_t across = (c.width_in_blocks + c.h_samp_factor - 1) / c.h_samp_factor;
        const std::uint64_t down = (c.height_in_blocks + c.v_samp_factor - 1) / c.v_samp_factor;
        bytes += across * c.h_samp_factor * down * c.v_samp_factor * sizeof(JBLOCK);
    }
    return bytes;
}

// Says what a failure of the library is: memory it could not get is not the file's fault.
[[noreturn]] void Failed(const ReadState& s) {
    const int code = s.errors.pub.msg_code;
    if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE) {
        ThrowNotEnoughMemory(s.cinfo.image_width, s.cinfo.image_height);
    }
    ThrowDamaged(kKind, s.errors.message);
}

} // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, TBitmap& out, ImageMetadata* metadata,
                bool widen) {
    auto state = std::make_unique<ReadState>();
    JpegSegments segments;
    state->segments = metadata != nullptr ? &segments : nullptr;
    state->cinfo.err = InitJpegErrors(state->errors, true);
    DecompressGuard guard{&state->cinfo};
    if (!ReadHeader(*state, data, size)) {
        Failed(*state);
    }
    jpeg_decompress_struct& cinfo = state->cinfo;
    if (metadata != nullptr) {
        KeepJpegDensity(&cinfo, segments);
    }
    CheckPlausibleSize(cinfo, data, size);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const PixelFormat format = cinfo.jpeg_color_space == JCS_GRAYSCALE ? PixelFormat::pf8bit
                               : widen && !cmyk                        ? PixelFormat::pf32bit
                                                                       : PixelFormat::pf24bit;
    CheckPictureBytes(cinfo.image_width, cinfo.image_height, MemoryNeeded(cinfo, format));
    // The library's own ceiling, should our count ever fall short of what it asks for.
    cinfo.mem->max_memory_to_use = static_cast<long>(MaxPictureBytes());

    TBitmap result;
    std::vector<std::uint8_t> cmykRow;
    if (cinfo.jpeg_color_space == JCS_GRAYSCALE) {
        cinfo.out_color_space = JCS_GRAYSCALE;
        result.Palette() = GreyPalette(256);
        result.Allocate(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height),
                        PixelFormat::pf8bit);
    } else {
        cinfo.out_color_space = cmyk                             ? JCS_CMYK
                                : format == PixelFormat::pf32bit ? JCS_EXT_BGRX
                                                                 : JCS_EXT_BGR;
        result.Allocate(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height),
                        format);
        if (cmyk) {
            cmykRow.resize(4 * static_cast<std::size_t>(cinfo.image_width));
        }
    }
    if (!ReadRows(*state, result, cmyk ? cmykRow.data() : nullptr, cinfo.saw_Adobe_marker)) {
        Failed(*state);
    }
    const bool progressive = cinfo.progressive_mode;
    if (metadata != nullptr) {
        *metadata = JpegMetadataFrom(segments);
    }
    out = std::move(result);
    return progressive;
}

} // namespace tonvik
